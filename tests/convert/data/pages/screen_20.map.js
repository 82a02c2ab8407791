document.write('<OBJECT ID="quicktime2" WIDTH=200 HEIGHT=200 CLASSID="CLSID:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B"?TYPE="video/quicktime">');
document.write('<PARAM NAME="SRC" VALUE="map.mov">');
document.write('<PARAM NAME="CODE" VALUE="Map.class">');
document.write('<PARAM NAME="name" VALUE="map">');
document.write('<APPLET CODE="Map.class" name="map" WIDTH=200 HEIGHT=200 SRC="map.mov">');
document.write('</OBJECT>');
