// Runs before the program starts: the data folder (preferences, events, the log) on the
// browser's IndexedDB, loaded before main() and written back within a second of every change,
// when the page is hidden and when it goes away. Storage that the browser refuses leaves the
// folder in memory: the game plays, and the page shows a small notice.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/libsdl';
  FS.mkdir(dir);
  var syncing = false, again = false, signature = '';

  function refuse(why) {
    Module.islandsStorage = 'memory';
    Module.islandsStorageError = String(why && why.message || why);
    if (Module.islandsEvent) Module.islandsEvent('storage-refused', 0);
  }

  // Names, sizes and times of every file: a change of any of them is something to write.
  function currentSignature() {
    var parts = [];
    (function walk(path) {
      var names;
      try { names = FS.readdir(path); } catch (e) { return; }
      names.forEach(function (name) {
        if (name === '.' || name === '..') return;
        var full = path + '/' + name, st = FS.stat(full);
        if (FS.isDir(st.mode)) walk(full);
        else parts.push(full + ':' + st.size + ':' + st.mtime.getTime());
      });
    })(dir);
    return parts.join('|');
  }

  function writeBack(force) {
    if (Module.islandsStorage !== 'indexeddb') return;
    if (syncing) { again = true; return; }
    var now = currentSignature();
    if (!force && now === signature) return;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        // Said once; later changes are tried again and stay in memory meanwhile.
        if (!Module.islandsWriteFailed) {
          Module.islandsWriteFailed = true;
          Module.ccall('islands_storage_lost', null, ['string'], [String(err && err.message || err)]);
          if (Module.islandsEvent) Module.islandsEvent('storage-refused', 1);
        }
      } else {
        signature = now;
      }
      if (again) { again = false; writeBack(false); }
    });
  }
  Module.islandsFlush = function () { writeBack(true); };

  try {
    if (!window.indexedDB) throw new Error('no IndexedDB in this browser');
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    refuse(e);
    return;
  }
  addRunDependency('islands-data');
  FS.syncfs(true, function (err) {
    if (err) {
      try { FS.unmount(dir); } catch (e) { /* never mounted */ }
      refuse(err);
    } else {
      Module.islandsStorage = 'indexeddb';
      signature = currentSignature();
      setInterval(function () { writeBack(false); }, 1000);
      window.addEventListener('pagehide', function () { writeBack(true); });
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') writeBack(true);
      });
    }
    removeRunDependency('islands-data');
  });
});
