document.write('<APPLET CODE="Clock.class" NAME="clock" WIDTH=100 HEIGHT=50>');
document.write('<PARAM NAME="color" VALUE="red">');
document.write('</APPLET>');
