document.write('<OBJECT ID="real2" CLASSID="CLSID:CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA"?TYPE="audio/x-pn-realaudio-plugin">');
document.write('<PARAM NAME="SRC" VALUE="bell.RAM">');
document.write('<PARAM NAME="HIDDEN" VALUE="true">');
document.write('<EMBED SRC="bell.RAM" HIDDEN=true>');
document.write('</OBJECT>');
