document.write('<EMBED SRC="bgm.mp3" WIDTH=0 HEIGHT=0 AUTOSTART=TRUE id="bgmmp3">');
