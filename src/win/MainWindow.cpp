#include "MainWindow.h"

#include "About.h"
#include "Dpi.h"
#include "HelpDlg.h"
#include "QxApplication.h"
#include "Resources.h"
#include "WideText.h"
#include "WindowFrontEnd.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <windowsx.h>

namespace qx::win {

namespace {

constexpr const wchar_t* ClassName = L"TMainWindow";
constexpr POINT DesignPosition{198, 117};
constexpr int DesignCellSize = 50;
// A single border that cannot be resized, a system menu with its close box and a minimise box;
// no maximise box.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

void RegisterWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXW);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = QxApplication::Instance();
        windowClass.hIcon = QxApplication::Icon(SM_CXICON, SM_CYICON);
        windowClass.hIconSm = QxApplication::Icon(SM_CXSMICON, SM_CYSMICON);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The form's colour, the system's button face, seen wherever no cell is drawn.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        throw std::runtime_error(SystemMessage(GetLastError()));
    }
}

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    const int length =
        LoadStringW(QxApplication::Instance(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return {text != nullptr ? text : L"", static_cast<std::size_t>(length)};
}

} // namespace

// The platform's part first, the window with its stored menu; then the game itself, a shuffled
// 4 by 4 board with the counter at 0; then the sizing of the client area to the board.
TMainWindow::TMainWindow(HWND owner) {
    RegisterWindowClass(&TMainWindow::Procedure);
    const HMENU menu = LoadMenuW(QxApplication::Instance(), MAKEINTRESOURCEW(IDR_MainMenu));
    const std::wstring caption = LoadText(IDS_MainWindowCaption);
    FHandle = CreateWindowExW(0, ClassName, caption.c_str(), Style, DesignPosition.x,
                              DesignPosition.y, CW_USEDEFAULT, CW_USEDEFAULT, owner, menu,
                              QxApplication::Instance(), nullptr);
    if (FHandle == nullptr) {
        const DWORD error = GetLastError();
        DestroyMenu(menu);
        throw std::runtime_error(SystemMessage(error));
    }
    // From here on its messages reach this object's handlers.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FDpi = WindowDpi(FHandle);
    FTileFont = std::make_unique<TTileFont>(FDpi);

    FFrontEnd = std::make_unique<WindowFrontEnd>(FHandle, [this] { Repaint(); });
    FSession = std::make_unique<GameSession>(*FFrontEnd);

    OnCreate();
}

TMainWindow::~TMainWindow() {
    if (FHandle != nullptr) {
        DestroyWindow(FHandle);
    }
}

void TMainWindow::Show(int showCommand) {
    ShowWindow(FHandle, showCommand);
    UpdateWindow(FHandle);
}

int TMainWindow::CellPixels() const {
    return Scaled(DesignCellSize, FDpi);
}

LRESULT CALLBACK TMainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->FHandle = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // A failure that a handler lets escape is reported, and the program goes on.
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (const std::exception& failure) {
        QxApplication::ShowException(failure.what());
        return 0;
    }
}

LRESULT TMainWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC canvas = BeginPaint(FHandle, &paint);
        OnPaint(canvas, paint.rcPaint);
        EndPaint(FHandle, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(FHandle, &client);
        OnPaint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_LBUTTONDOWN:
        OnMouseDown(MouseButton::Left, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnMouseDown(MouseButton::Right, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        OnMouseDown(MouseButton::Middle, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // Minimising is the application's, whose entry stays on the task bar.
        if (const HWND owner = GetWindow(FHandle, GW_OWNER);
            (wParam & 0xFFF0) == SC_MINIMIZE && owner != nullptr) {
            return SendMessageW(owner, WM_SYSCOMMAND, wParam, lParam);
        }
        return DefWindowProcW(FHandle, message, wParam, lParam);
    default:
        return DefWindowProcW(FHandle, message, wParam, lParam);
    }
}

void TMainWindow::OnCommand(int id) {
    switch (id) {
    case ID_NewGameMenuID:
        OnNewGameMenuIDClick();
        break;
    case ID_OnSaveGameMenuID:
        OnSaveGameMenuIDClick();
        break;
    case ID_OnLoadGameMenuID:
        OnLoadGameMenuIDClick();
        break;
    case ID_RatingsMenuID:
        RatingsMenuIDClick();
        break;
    case ID_ExitMenuID:
        OnClickGame_Exit();
        break;
    case ID_HelpMenuID:
        OnHelpMenuIDClick();
        break;
    case ID_AboutMenuID:
        OnAboutMenuIDClick();
        break;
    default: // the counter, which has no handler
        break;
    }
}

// --- The board ---------------------------------------------------------------------------

void TMainWindow::OnNewGameMenuIDClick() {
    FSession->NewGameCommand();
}

// The client area is sized once, to the board of the first game; later boards of other sizes
// are drawn from its top-left corner.
void TMainWindow::OnCreate() {
    FDesignClient = SIZE{Cols() * DesignCellSize, Rows() * DesignCellSize};
    SetClientSize(FDesignClient);
}

void TMainWindow::SetClientSize(SIZE design) {
    const SIZE client{Scaled(design.cx, FDpi), Scaled(design.cy, FDpi)};
    // The frame's own measure, which knows how many lines the menu bar takes.
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer{};
        RECT inner{};
        GetWindowRect(FHandle, &outer);
        GetClientRect(FHandle, &inner);
        const int width = (outer.right - outer.left) - inner.right + client.cx;
        const int height = (outer.bottom - outer.top) - inner.bottom + client.cy;
        SetWindowPos(FHandle, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TMainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    FDpi = dpi;
    FTileFont = std::make_unique<TTileFont>(FDpi);
    SetWindowPos(FHandle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(FDesignClient);
    Repaint();
}

void TMainWindow::Repaint() {
    RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TMainWindow::OnPaint(HDC canvas, const RECT& area) {
    ForEachCellIn(GameBoard(), CellPixels(), area,
                  [&](int col, int row) { DrawCell(canvas, col, row); });
}

void TMainWindow::DrawCell(HDC canvas, int col, int row) {
    PaintCell(canvas, col, row, GameBoard().Cell(row, col), CellPixels(), *FTileFont);
}

// The press reaches the session in the pixels of the design, whatever the screen's
// resolution: the cell that it falls in is the cell that it falls in on the screen.
void TMainWindow::OnMouseDown(MouseButton button, int x, int y) {
    if (button != MouseButton::Left || x < 0 || y < 0) {
        return;
    }
    const int cell = CellPixels();
    const auto design = [cell](int pixels) {
        return pixels / cell * DesignCellSize + pixels % cell * DesignCellSize / cell;
    };
    FSession->Press(design(x), design(y));
}

void TMainWindow::CheckVictory() {
    FSession->CheckVictory();
}

// --- The other commands ------------------------------------------------------------------

void TMainWindow::OnSaveGameMenuIDClick() {
    FSession->SaveCommand();
}

void TMainWindow::OnLoadGameMenuIDClick() {
    FSession->LoadCommand();
}

void TMainWindow::RatingsMenuIDClick() {
    FSession->RatingsCommand();
}

// Nothing is asked and nothing is saved: the game in progress is lost.
void TMainWindow::OnClickGame_Exit() {
    DestroyWindow(FHandle);
}

void TMainWindow::OnHelpMenuIDClick() {
    THelpDialog dialog;
    dialog.ShowModal(FHandle);
}

void TMainWindow::OnAboutMenuIDClick() {
    TAboutBox dialog;
    dialog.ShowModal(FHandle);
}

} // namespace qx::win
