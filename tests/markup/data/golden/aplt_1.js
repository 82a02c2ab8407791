document.write('<applet codebase="../common" code="Quiz.class" width="200" height="100" name="aplt_1" mayscript>');
document.write('<param name="level" value="2">');
document.write('<param name="title" value="It\'s a \\ test">');
document.write('Java&nbsp;‚ªŽg‚¦‚Ü‚¹‚ñ');
document.write('</applet>');
