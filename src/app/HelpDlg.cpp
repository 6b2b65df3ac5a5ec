#include "HelpDlg.h"

#include "Board.h"
#include "CellPainter.h"
#include "FormFont.h"
#include "ProductInfo.h"
#include "ui_HelpDlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace qx::app {

namespace {

constexpr int GoalCellSize = 50;
constexpr double InchesPerMeter = 1 / 0.0254;

const char* const RulesText =
    "Правила игры просты. 15 из 16 игровых ячеек заняты фишками с номерами, и одна свободна. "
    "Игрок может передвинуть любую из фишек, соседствующих со свободным полем, на него "
    "(фишка, расположенная по диагонали от свободной ячейки, не считается соседней). Для "
    "того, чтобы передвинуть фишку, нужно щёлкнуть по ней мышью. Чтобы выиграть, игрок "
    "должен такими перемещениями перевести исходную ситуацию в такую:";

// The goal position painted by the board's own cell painter, at the resolution of `widget`
// so that the numbers come out in the same size as on the board.
QPixmap GoalPicture(const QWidget& widget) {
    const Board goal = Board::GoalPosition(Board::DefaultCols, Board::DefaultRows);
    QImage picture(goal.Cols() * GoalCellSize, goal.Rows() * GoalCellSize, QImage::Format_RGB32);
    picture.setDotsPerMeterX(qRound(widget.logicalDpiX() * InchesPerMeter));
    picture.setDotsPerMeterY(qRound(widget.logicalDpiY() * InchesPerMeter));
    QPainter canvas(&picture);
    DrawCells(canvas, goal, GoalCellSize, picture.rect());
    canvas.end();
    return QPixmap::fromImage(picture);
}

// Empties `memo` and adds `text` as its one line.
void SetMemoLine(QPlainTextEdit& memo, const QString& text) {
    memo.clear();
    memo.appendPlainText(text);
}

} // namespace

THelpDialog::THelpDialog(QWidget* parent)
    : TNoCancelDialog(parent), ui(std::make_unique<Ui::THelpDialog>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(FormFont());

    for (QPlainTextEdit* memo : {ui->Memo1, ui->Memo2, ui->Memo3}) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        memo->setPalette(palette);
        memo->installEventFilter(this);
    }
    SetMemoLine(*ui->Memo1, QString::fromUtf8(RulesText));
    SetMemoLine(*ui->Memo2,
                QStringLiteral("Адрес Интернете: ") + QString::fromUtf8(product::Homepage));
    SetMemoLine(*ui->Memo3,
                QStringLiteral("E-mail автора: ") + QString::fromUtf8(product::AuthorEmail));
    for (QPlainTextEdit* memo : {ui->Memo1, ui->Memo2, ui->Memo3}) {
        memo->moveCursor(QTextCursor::Start);
    }

    ui->Image1->setPixmap(GoalPicture(*ui->Image1));
    ui->OKBtn->setFocus();
}

THelpDialog::~THelpDialog() = default;

// A memo keeps Enter for itself instead of passing it on to the default button.
bool THelpDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qx::app
