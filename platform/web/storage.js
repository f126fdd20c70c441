// The player's files in the browser: the per-user data directory (SDL's /libsdl in the page's
// in-memory file system) is an IndexedDB file system, read in before the program starts and
// written back after every save (platform/web/WebStorage.cpp).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function mountPlayerStorage() {
  reportAbortedCopies();
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tacklo-storage');
  FS.syncfs(true, function (error) {
    // Unreadable storage (private browsing, storage switched off) leaves an empty directory: the
    // game starts fresh and its saves report the failure instead of the page not starting.
    if (error) err('the saved games cannot be read: ' + error);
    putBackUnstoredFiles();
    removeRunDependency('tacklo-storage');
  });
  // After the game's own listeners (added as it starts), so that its leaving save comes first.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function listenForLeaving() {
    window.addEventListener('pagehide', keepUnstoredFiles);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') keepUnstoredFiles();
    });
  });
});

// A page closed while a copy to IndexedDB is still on its way loses what that copy carries: the
// browser ends a closed page's storage work with it. So when the page is hidden or goes with
// its files not all stored (a copy unfinished, or the last one failed), the player's files as
// they stand go to localStorage, which is written at once; the next start puts them back over
// what IndexedDB had (they are newer), and the first copy after which all is stored drops them
// (platform/web/WebStorage.cpp). A hidden page that is not closed stores them itself.
var kUnstoredKey = 'tacklo-blocks-unstored-files';

function playerFiles(dir, files) {
  FS.readdir(dir).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var path = dir + '/' + name;
    if (FS.isDir(FS.stat(path).mode)) {
      playerFiles(path, files);
    } else {
      var bytes = FS.readFile(path);
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[path] = btoa(text);
    }
  });
  return files;
}

function keepUnstoredFiles() {
  if (!Module['calledRun'] || Module['_tackloStorageSettled']()) return;
  try {
    localStorage.setItem(kUnstoredKey, JSON.stringify(playerFiles('/libsdl', {})));
  } catch (e) {
    err('the last changes cannot be kept for the next start: ' + e);
  }
}

function putBackUnstoredFiles() {
  var kept = null;
  try {
    kept = JSON.parse(localStorage.getItem(kUnstoredKey) || 'null');
  } catch (e) {
    err('the files kept at the last close are unreadable: ' + e);
  }
  if (!kept) return;
  // The kept files are the whole of the player's files at the close: any other was removed then.
  Object.keys(playerFiles('/libsdl', {})).forEach(function (path) {
    if (!(path in kept)) FS.unlink(path);
  });
  Object.keys(kept).forEach(function (path) {
    var parts = path.split('/');
    for (var i = 2; i < parts.length - 1; i++) {
      var dir = parts.slice(0, i + 1).join('/');
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    var text = atob(kept[path]);
    var bytes = new Uint8Array(text.length);
    for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
    FS.writeFile(path, bytes);
  });
  Module['tackloUnstoredFilesPutBack'] = true;
}

// Called by WebStorage.cpp when a copy to IndexedDB has worked: what was kept is stored now.
function dropUnstoredFiles() {
  try {
    localStorage.removeItem(kUnstoredKey);
  } catch (e) {
  }
}

// A copy that IndexedDB refuses as a whole (a full quota) aborts its transaction, which this
// Emscripten's IDBFS does not listen for: its callback would never come, and a failing request
// would be reported as a success. Each copy's transaction is watched here, and its first error
// or abort ends the copy with that error.
function reportAbortedCopies() {
  var watch = null;
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (error, db) {
      if (db && !db.tackloWatched) {
        db.tackloWatched = true;
        var transaction = db.transaction.bind(db);
        db.transaction = function () {
          var t = transaction.apply(null, arguments);
          if (watch) watch(t);
          return t;
        };
      }
      callback(error, db);
    });
  };
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    var ended = false;
    function end(error) {
      if (ended) return;
      ended = true;
      callback(error);
    }
    // The copy's transaction is opened inside reconcile, before it returns.
    watch = function (t) {
      t.addEventListener('abort', function () { end(t.error || new Error('the copy was aborted')); });
      t.addEventListener('error', function (e) { end((e.target && e.target.error) || new Error('the copy failed')); });
    };
    try {
      return reconcile.call(this, src, dst, function (error) { end(error); });
    } finally {
      watch = null;
    }
  };
}
