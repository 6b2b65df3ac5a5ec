; The installer of qx for Windows, made by makensis from the files that `cmake --install` put in
; STAGE (qx.exe, README.txt, README.md, LICENSE.txt; qx-solve.exe and its 4x4 tables where the
; build has them). Defines, given on makensis' command line (packaging/windows/CMakeLists.txt):
;   VERSION  the program's version, four numbers
;   TARGET   amd64-unicode for the 64-bit installer, x86-unicode for the 32-bit one
;   STAGE    the folder of the installed files
;   OUTFILE  the installer to write
;   ICON     the program's icon, which the installer and the uninstaller show too
; It installs into Program Files\qx for every user, with a Start-menu entry, and takes itself
; away with the uninstaller it leaves there; /S runs either without a question.

Unicode true
Target ${TARGET}
; bzip2 rather than LZMA: the 4x4 tables (62 MiB) take LZMA a minute on a processor for a
; third less (16.5 MB against 25), bzip2 six seconds (bench/windows_figures.md).
SetCompressor /SOLID bzip2

!include "MUI2.nsh"
!include "x64.nsh"

Name "Сдвигуны"
Caption "Сдвигуны ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
!if ${TARGET} == amd64-unicode
    InstallDir "$PROGRAMFILES64\qx"
!else
    InstallDir "$PROGRAMFILES\qx"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qx"
!define SHORTCUT "$SMPROGRAMS\Сдвигуны.lnk"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "Сдвигуны"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка игры $\"Сдвигуны$\""
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
    SetShellVarContext all
    !if ${TARGET} == amd64-unicode
        SetRegView 64
    !endif
FunctionEnd

Function un.onInit
    SetShellVarContext all
    !if ${TARGET} == amd64-unicode
        SetRegView 64
    !endif
FunctionEnd

Section "Сдвигуны"
    SetOutPath "$INSTDIR"
    File "${STAGE}\qx.exe"
    File "${STAGE}\README.txt"
    File "${STAGE}\README.md"
    File "${STAGE}\LICENSE.txt"
    !if /FileExists "${STAGE}\qx-solve.exe"
        ; The 4x4 tables stand beside the program that reads them.
        File "${STAGE}\qx-solve.exe"
        File "${STAGE}\4x4-*.tbl"
    !endif
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The game keeps its records in the folder it runs in, which Program Files is not for a
    ; player: it starts in the player's own folder.
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\qx.exe" "" "$INSTDIR\qx.exe" 0 SW_SHOWNORMAL "" \
        "Игра $\"Сдвигуны$\""

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Сдвигуны"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qx.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder the player chose that holds other files
; keeps them.
Section "Uninstall"
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\qx.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\qx-solve.exe"
    Delete "$INSTDIR\4x4-*.tbl"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
