#pragma once

// The resources of the Win32 front end, shared by its resource script (Resources.rc) and its
// code: the numbers of the menu, its commands and the dialogs, and the layouts of the dialogs.
// The resource compiler reads this file too, so it holds nothing but macros.

// The application icon (MAINICON, in res/qx.rc) and the product picture of the About box.
#define QX_PRODUCT_PICTURE L"PRODUCT"

#define IDR_MainMenu 100
#define IDR_Accelerators 101

// The main window's caption.
#define IDS_MainWindowCaption 102

// The main window's menu commands, named after their items.
#define ID_NewGameMenuID 1001
#define ID_OnSaveGameMenuID 1002
#define ID_OnLoadGameMenuID 1003
#define ID_RatingsMenuID 1004
#define ID_ExitMenuID 1005
#define ID_HelpMenuID 1006
#define ID_AboutMenuID 1007
#define ID_CounterMenuID 1008

// The dialogs. Their OK buttons are IDOK, which Enter presses.
#define IDD_GetNameDlg 200
#define IDD_RecordsDialog 201
#define IDD_HelpDialog 202
#define IDD_AboutBox 203

#define IDC_Promt 2001
#define IDC_UserName 2002
#define IDC_RecsListBox 2003
#define IDC_Memo1 2004
#define IDC_Memo2 2005
#define IDC_Memo3 2006
#define IDC_Image1 2007
#define IDC_Panel1 2008
#define IDC_ProgramIcon 2009
#define IDC_ProductName 2010
#define IDC_Version 2011
#define IDC_Copyright 2012
#define IDC_Comments 2013

// The layouts, in pixels at 96 pixels per inch: each control as left, top, width, height in
// the client area of its dialog, and each dialog's client width and height. The dialogs are
// laid out in these pixels when they open (scaled to the screen's resolution); the templates
// carry the same places in dialog units, for the font that the layouts were made with.
#define QX_GETN_CLIENT 313, 88
#define QX_GETN_PROMT 8, 8, 289, 17
#define QX_GETN_USERNAME 8, 32, 297, 25
#define QX_GETN_OKBTN 119, 60, 75, 25

#define QX_RECORDS_CLIENT 313, 213
#define QX_RECORDS_RECSLISTBOX 0, 0, 313, 169
#define QX_RECORDS_OKBTN 119, 180, 75, 25

#define QX_HELP_CLIENT 632, 323
#define QX_HELP_MEMO1 16, 16, 601, 65
#define QX_HELP_MEMO2 16, 96, 185, 41
#define QX_HELP_IMAGE1 208, 88, 201, 201
#define QX_HELP_MEMO3 416, 96, 201, 41
#define QX_HELP_OKBTN 271, 292, 75, 25

// The controls of the About box's panel stand at their places in the panel, which stands at
// (8, 8).
#define QX_ABOUT_CLIENT 298, 213
#define QX_ABOUT_PANEL1 8, 8, 281, 161
#define QX_ABOUT_PROGRAMICON 8 + 16, 8 + 16, 50, 50
#define QX_ABOUT_PRODUCTNAME 8 + 88, 8 + 16, 51, 13
#define QX_ABOUT_VERSION 8 + 88, 8 + 40, 55, 13
#define QX_ABOUT_COPYRIGHT 8 + 8, 8 + 80, 263, 13
#define QX_ABOUT_COMMENTS 8 + 8, 8 + 104, 263, 39
#define QX_ABOUT_OKBUTTON 111, 180, 75, 25

// Dialog units of "MS Sans Serif" 8 points at 96 pixels per inch, whose character cell
// averages 6 by 13 pixels: a horizontal unit is a quarter of the width, a vertical one an
// eighth of the height. The nearest unit to each pixel count.
#define QX_DLU_X(pixels) (((pixels)*4 + 3) / 6)
#define QX_DLU_Y(pixels) (((pixels)*8 + 6) / 13)
#define QX_DLU_RECT_(left, top, width, height)                                                     \
    QX_DLU_X(left), QX_DLU_Y(top), QX_DLU_X(width), QX_DLU_Y(height)
#define QX_DLU_RECT(place) QX_DLU_RECT_(place)
#define QX_DLU_SIZE_(width, height) QX_DLU_X(width), QX_DLU_Y(height)
#define QX_DLU_SIZE(size) QX_DLU_SIZE_(size)
