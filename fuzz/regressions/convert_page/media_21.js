document.write('<OBJECT ID="MediaPlayer1" WIDTH=320 HEIGHT=240 CLASSID="CLSID:22D6F312-B0F6-11D0-94AB-0080C74C7E95">');
document.write('<PARAM NAME="FileName" VALUE="clip.avi">');
document.write('<PARAM NAME="ShowControls" VALUE="1">');
document.write('<PARAM NAME="AutoRewind" VALUE="true">');
document.write('<PARAM NAME="AutoStart" VALUE="false">');
document.write('<PARAM NAME="Volume" VALUE="-200">');
document.write('<EMBED SRC="clip.avi" WIDTH=320 HEIGHT=240 AUTOSTART=false></EMBED>');
document.write('</OBJECT>');
