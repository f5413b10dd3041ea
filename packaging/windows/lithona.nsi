; Lithona's installer for Windows, for the user who runs it alone: no
; administrator rights, the program under %LOCALAPPDATA%\Programs\Lithona, a
; Start menu entry and an uninstaller listed in Windows' installed apps.
; Samples stay in %APPDATA%\lithona\database, which uninstalling keeps.
;
; cmake/WindowsPackaging.cmake runs makensis on it with
;   -DVERSION=x.y.z -DSTAGE=<the folder the zip holds> -DOUTFILE=<setup.exe> -DICON=<lithona.ico>
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lithona"

Name "Lithona"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lithona"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Lithona"
VIAddVersionKey "FileDescription" "Lithona installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Lithona's authors"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\lithona.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Lithona"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Lithona.lnk" "$INSTDIR\lithona.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lithona"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lithona.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the folder goes
; only when it is empty then.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Lithona.lnk"
  Delete "$INSTDIR\lithona.exe"
  Delete "$INSTDIR\SDL3.dll"
  Delete "$INSTDIR\SDL3_image.dll"
  Delete "$INSTDIR\rocks.png"
  Delete "$INSTDIR\Orbitron-Bold.ttf"
  Delete "$INSTDIR\DejaVuSans-Bold.ttf"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
