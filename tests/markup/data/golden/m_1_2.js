document.write('<object id="FlashObj" width="100" height="50" classid="clsid:D27CDB6E" type="application/x-shockwave-flash">');
document.write('<param name="movie" value="a.swf">');
document.write('<param name="quality" value="high">');
document.write('<EMBED src="a.swf" width="100" height="50" quality="high" id="m_1_2">');
document.write('</object>');
