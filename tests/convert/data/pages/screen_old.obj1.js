document.write('<OBJECT ID="MediaPlayer2" WIDTH=320 HEIGHT=240 CLASSID="CLSID:22D6f312-B0F6-11D0-94AB-0080C74C7E95"?TYPE="application/x-oleobject">');
document.write('<PARAM NAME="FileName" VALUE="movie.mpg">');
document.write('<PARAM NAME="AUTOSTART" VALUE="true">');
document.write('<PARAM NAME="TITLE" VALUE="Å‰‚Ì “®‰æ">');
document.write('<EMBED SRC="movie.mpg" WIDTH=320 HEIGHT=240 AUTOSTART="true" TITLE="Å‰‚Ì “®‰æ">');
document.write('</OBJECT>');
