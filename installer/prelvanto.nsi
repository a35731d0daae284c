; The Windows installer of Prelvanto, made with NSIS (makensis) by the
; Windows build (cmake/WindowsBuild.cmake, target installer):
;   prelvanto-setup-VERSION-x64.exe  or  -x86.exe
; It puts in the chosen folder the plug-in library, the Firebird client built
; with it (fbclient.dll and its messages), a "dbconfig.ini" template when the
; folder has none (the user's is kept) and an uninstaller, and registers the
; uninstaller with Windows. The uninstaller removes what was installed and
; leaves "dbconfig.ini" and the logs. Silent: /S, the folder with /D=FOLDER
; (last on the command line, as NSIS wants it).
;
; Defined on makensis's command line:
;   VERSION   the product's version ("1.0.0")
;   ARCH      x64 or x86
;   PAYLOAD   the folder with prelvanto.dll, fbclient.dll and firebird.msg
;   TEMPLATE  the dbconfig.ini template
;   OUTFILE   the installer to write

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "x64.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Prelvanto"

Name "Prelvanto ${VERSION}"
OutFile "${OUTFILE}"
!if "${ARCH}" == "x64"
InstallDir "$PROGRAMFILES64\Prelvanto"
!else
InstallDir "$PROGRAMFILES\Prelvanto"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Prelvanto"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Instalador do Prelvanto (${ARCH})"
VIAddVersionKey "LegalCopyright" ""

!include "MUI2.nsh"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
!if "${ARCH}" == "x64"
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Este instalador é para o Windows de 64 bits. Use o prelvanto-setup-${VERSION}-x86.exe." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
!endif
FunctionEnd

Function un.onInit
!if "${ARCH}" == "x64"
  SetRegView 64
!endif
FunctionEnd

Section "Prelvanto"
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}/prelvanto.dll"
  File "${PAYLOAD}/fbclient.dll"
  File "${PAYLOAD}/firebird.msg"
  ; The user's configuration stays as it is.
  ${IfNot} ${FileExists} "$INSTDIR\dbconfig.ini"
    File "/oname=dbconfig.ini" "${TEMPLATE}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Prelvanto (${ARCH})"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\prelvanto.dll"
  Delete "$INSTDIR\fbclient.dll"
  Delete "$INSTDIR\firebird.msg"
  Delete "$INSTDIR\desinstalar.exe"
  ; "dbconfig.ini", "VOQError.log" and the lists are the user's: the folder
  ; goes only when nothing else is in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
