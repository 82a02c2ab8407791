document.write('<APPLET CODE="TolvexCAI.class" archive="corvix.jar" CODEBASE="../common" NAME="TolvexCAI" WIDTH="1" HEIGHT="1" TolvexCAI="S">');
document.write('</APPLET>');
