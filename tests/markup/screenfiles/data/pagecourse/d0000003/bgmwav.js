document.write('<EMBED SRC="bgm.wav" REPEAT=TRUE LOOP=TRUE AUTOSTART=TRUE WIDTH=0 HEIGHT=0 id="bgmwav">');
