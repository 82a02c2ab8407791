document.write('<OBJECT ID="FlashPlayer2" WIDTH=200 HEIGHT=100 CLASSID="CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000"?TYPE="application/x-oleobject">');
document.write('<PARAM NAME="MOVIE" VALUE="anim.swf">');
document.write('<PARAM NAME="QUALITY" VALUE="high">');
document.write('<PARAM NAME="LOOP" VALUE="false">');
document.write('<EMBED SRC="anim.swf" WIDTH="200" HEIGHT="100" LOOP=false></P>');
document.write('</OBJECT>');
