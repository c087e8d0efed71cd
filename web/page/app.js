// The page around the game: the canvas, touch without scrolling or zooming, sound after the
// first touch, the storage notice, and the service worker that keeps the game for offline play.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }

  // No scrolling, zooming, text selection or context menu while playing.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick']
    .forEach(function (type) {
      document.addEventListener(type, function (e) {
        if (e.cancelable && (e.target === canvas || type.indexOf('gesture') === 0 ||
                             type === 'dblclick' || (e.touches && e.touches.length > 1)))
          e.preventDefault();
      }, { passive: false });
    });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // Browsers keep sound off until the player touches the page.
  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  window.Module = {
    canvas: canvas,
    // The game's log goes to the console; its errors as warnings, since only the page's own
    // faults are errors there.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { status.textContent = text || ''; },
    islandsEvents: [],
    islandsEvent: function (name, value) {
      Module.islandsEvents.push({ name: name, value: value, at: performance.now() });
      if (name === 'first-screen') status.textContent = '';
      if (name === 'storage-refused')
        showNotice('This browser keeps no saved data here: your progress lasts until the page closes.');
      if (name === 'ended') status.textContent = value ? 'The game could not start here.' : '';
    },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; },
  };

  canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.warn('offline copy unavailable: ' + err);
      });
    });
  }
})();
