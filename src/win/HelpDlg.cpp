#include "HelpDlg.h"

#include "Board.h"
#include "CellPainter.h"
#include "Dpi.h"
#include "GameTexts.h"
#include "ProductInfo.h"
#include "WideText.h"

#include <array>
#include <string>

namespace qx::win {

namespace {

constexpr std::array Layout{
    ControlPlace{IDOK, QX_HELP_OKBTN},      ControlPlace{IDC_Memo1, QX_HELP_MEMO1},
    ControlPlace{IDC_Memo2, QX_HELP_MEMO2}, ControlPlace{IDC_Image1, QX_HELP_IMAGE1},
    ControlPlace{IDC_Memo3, QX_HELP_MEMO3},
};

constexpr int GoalCellSize = 50;

} // namespace

THelpDialog::THelpDialog() : TNoCancelDialog(IDD_HelpDialog, SIZE{QX_HELP_CLIENT}, Layout) {}

// Each memo's placeholder gives way to its one line.
void THelpDialog::OnInitDialog() {
    SetWindowTextW(Memo1(), Widen(texts::Rules).c_str());
    SetWindowTextW(Memo2(), (Widen(texts::HomepagePrefix) + Widen(product::Homepage)).c_str());
    SetWindowTextW(Memo3(),
                   (Widen(texts::AuthorEmailPrefix) + Widen(product::AuthorEmail)).c_str());
}

// The goal position, painted by the board's own cell painter at the control's top-left corner,
// in the cells and the numbers of the board at this resolution.
bool THelpDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_Image1) {
        return false;
    }
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const Board goal = Board::GoalPosition(Board::DefaultCols, Board::DefaultRows);
    const int cellSize = Scaled(GoalCellSize, Dpi());
    const TTileFont font(Dpi());
    const RECT picture{0, 0, goal.Cols() * cellSize, goal.Rows() * cellSize};
    DrawCells(item.hDC, goal, cellSize, picture, font);
    return true;
}

} // namespace qx::win
