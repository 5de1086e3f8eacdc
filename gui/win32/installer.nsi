; The per-user installer of brenok for Windows, built on Linux by makensis
; (Debian's nsis):
;
;   makensis -DVERSION=1.4.2 -DSTAGE=<folder with the programs and README.txt>
;            -DOUTFILE=<installer.exe> installer.nsi
;
; It needs no administrator rights: the programs go to
; %LOCALAPPDATA%\Programs\brenok, where brenok.exe can write its settings
; file beside itself, and every entry is the user's own (HKCU): a Start-menu
; shortcut, a 送る (Send To) shortcut, "Open with" entries for the endings the
; program registers by default (.c, .cpp, .java) without taking over their
; default program, and an entry in the list of installed programs. The
; uninstaller removes all of it; the settings file BRENOKIE.ini only when the
; user says so (asked in the dialog; /REMOVESETTINGS on a silent run).

; A 64-bit installer for the 64-bit programs (it also runs where 32-bit
; programs cannot, such as a Wine without its 32-bit part).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "brenok"
!define CAPTION "ブレノク"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\brenok"
!define PROGID "brenok.source"
!define APP_KEY "Software\Classes\Applications\brenok.exe"

Name "${CAPTION} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\brenok"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "brenok (ブレノク)"
VIAddVersionKey /LANG=1041 "FileDescription" "ブレノクのインストーラー"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) 2026 The brenok developers"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Japanese.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var RemoveSettings

!macro OpenWith ending
  WriteRegStr HKCU "Software\Classes\${ending}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" "${ending}" ""
!macroend

!macro NoOpenWith ending
  DeleteRegValue HKCU "Software\Classes\${ending}\OpenWithProgids" "${PROGID}"
  ; The keys go only when nothing else is left in them.
  DeleteRegKey /ifempty /ifnovalues HKCU "Software\Classes\${ending}\OpenWithProgids"
  DeleteRegKey /ifempty /ifnovalues HKCU "Software\Classes\${ending}"
!macroend

Section "brenok"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/brenok.exe"
  File "${STAGE}/brenok-report.exe"
  File "${STAGE}/README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${CAPTION}.lnk" "$INSTDIR\brenok.exe" "" "$INSTDIR\brenok.exe" 0
  CreateShortCut "$SENDTO\${CAPTION}.lnk" "$INSTDIR\brenok.exe" "" "$INSTDIR\brenok.exe" 0

  ; "Open with": a program identifier of its own and the application's
  ; entry, named by the endings; the endings' default programs stay.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "C/C++/Java ソース (ブレノク)"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\brenok.exe" "%1"'
  WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${CAPTION}"
  WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\brenok.exe" "%1"'
  !insertmacro OpenWith ".c"
  !insertmacro OpenWith ".cpp"
  !insertmacro OpenWith ".java"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${CAPTION} (brenok) ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The brenok developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brenok.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  StrCpy $RemoveSettings 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${ElseIfNot} ${Silent}
  ${AndIf} ${FileExists} "$INSTDIR\BRENOKIE.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "設定ファイル BRENOKIE.ini も削除しますか？" IDNO keep
    StrCpy $RemoveSettings 1
    keep:
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${CAPTION}.lnk"
  Delete "$SENDTO\${CAPTION}.lnk"
  !insertmacro NoOpenWith ".c"
  !insertmacro NoOpenWith ".cpp"
  !insertmacro NoOpenWith ".java"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "${APP_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  Delete "$INSTDIR\brenok.exe"
  Delete "$INSTDIR\brenok-report.exe"
  Delete "$INSTDIR\README.txt"
  ${If} $RemoveSettings = 1
    Delete "$INSTDIR\BRENOKIE.ini"
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a settings file that stays keeps its folder.
  RMDir "$INSTDIR"
SectionEnd
