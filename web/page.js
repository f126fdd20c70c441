// Starts the game in the page: takes the player's saves for this tab (one tab at a time), puts
// the service worker in charge (for playing offline), fetches the data packages (what the first
// screens need and the one art folder this screen gets), then the program, which runs from the
// browser's animation callback, and then the levels' music.
'use strict';

(function startTackloBlocks() {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // Start-up's choice of art folder (chooseArtFolder in app/AppDelegate.cpp) for the screen the
  // game will get: the canvas in device pixels, at the density the platform reports for it (160
  // CSS pixels an inch, platform/web/WebWindow.cpp). Only that folder is fetched, so the two
  // must agree: "low" under 6.5 inches across and under 640 pixels wide.
  function artFolder() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(Math.floor(canvas.clientWidth) * ratio);
    const height = Math.floor(Math.floor(canvas.clientHeight) * ratio);
    const dpi = 160 * ratio;
    const inches = Math.hypot(width / dpi, height / dpi);
    return inches < 6.5 && width < 640 ? 'low' : 'high';
  }

  function show(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  // Resolves once the service worker answers this page's requests, so that the first visit's
  // files land in the offline copy too; a page without one (an insecure address, a browser
  // that refuses) goes on without.
  async function serviceWorkerInCharge() {
    if (!('serviceWorker' in navigator)) return;
    try {
      await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn('tacklo: no offline copy: ' + error);
      return;
    }
    if (navigator.serviceWorker.controller) return;
    await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
      setTimeout(resolve, 10000);
    });
  }

  // Each tab has its own copy of the files in memory, written back to the one IndexedDB: two
  // tabs playing at once would save over each other's progress. The tab holding the lock owns
  // the saves until it goes; another one says so and starts the game (reading the files then)
  // only once the lock is its own. Without the Web Locks API (an address that is not secure)
  // the game runs unlocked, as on a desktop folder that cannot take a lock file.
  const kSavesLock = 'tacklo-blocks-saves';
  // A reload asks before the page it replaces has let go: no message for so short a wait.
  const kQuietWaitMs = 400;
  function ownTheSaves() {
    show(text('loading'));
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      const explain = setTimeout(() => show(text('otherTab')), kQuietWaitMs);
      navigator.locks.request(kSavesLock, () => {
        clearTimeout(explain);
        show(text('loading'));
        resolve();
        // Held for the life of the page.
        return new Promise(() => {});
      });
    });
  }

  // The page's own words, in the game's two languages. The game takes the browser's first
  // language as its locale (a first start plays in it), and so does this.
  const kTexts = {
    en: {
      loading: 'Loading…',
      otherTab: 'Tacklo Blocks is already open in another tab or window, which keeps your progress. ' +
        'Close it, and the game starts here.',
    },
    ru: {
      loading: 'Загрузка…',
      otherTab: 'Tacklo Blocks уже открыта в другой вкладке или окне, и ваш прогресс сохраняется там. ' +
        'Закройте её, и игра начнётся здесь.',
    },
  };
  function text(key) {
    const locale = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return kTexts[locale.startsWith('ru') ? 'ru' : 'en'][key];
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(script);
    });
  }

  // The levels' music, fetched once the game runs (nothing before the first screens waits for
  // it); the game is told when its files are in place, and a level begun before then gets its
  // music at that moment.
  function loadLaterFiles() {
    // Quietly: the file packager's progress line would stand over the game.
    Module.setStatus = () => {};
    Module.monitorRunDependencies = (left) => {
      if (left !== 0) return;
      Module.monitorRunDependencies = null;
      Module.tackloLaterFilesArrived = true;
      Module._tackloLaterFilesArrived();
    };
    loadScript('later.js').catch((error) => console.warn('tacklo: the levels\' music is not here: ' + error.message));
  }

  const folder = artFolder();
  window.Module = {
    canvas,
    tackloArtFolder: folder,
    print: (text) => console.log(text),
    // The program writes its diagnostics to standard error; only errors are shown as such.
    printErr: (text) => (/\berror\b/i.test(text) ? console.error(text) : console.log(text)),
    setStatus: (text) => show(text ? text.replace(/\.\.\./, '…') : ''),
    postRun: [() => show(''), loadLaterFiles],
    onAbort: (what) => show('The game stopped: ' + what),
  };
  // Touches on the canvas are the game's, and a long press brings no menu.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  ownTheSaves()
    .then(serviceWorkerInCharge)
    .then(() => loadScript('common.js'))
    .then(() => loadScript('art-' + folder + '.js'))
    .then(() => loadScript('tacklo-blocks.js'))
    .catch((error) => {
      console.error('tacklo: ' + error.message);
      show('The game cannot be loaded: ' + error.message);
    });
})();
