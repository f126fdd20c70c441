// The web build in a phone's browser: Debian's Chromium, headless, as a 390x844 phone (device
// scale 3) with touch, driven by Playwright. The player's first visit (age question, where the
// first touch starts the audio, splash, menu, the browser's Back as the back key, Novice, level 1
// solved by touch drags to a perfect gold), a reload that keeps progress, a puzzle left by hiding
// the page and resumed after a reload at the same move count, the phone turned mid-puzzle, and
// the game loaded and played with the network cut; before that, a small low-density phone's
// first visit gets the low art. Every screen is saved upright and on its side as review
// pictures; the bytes sent before the splash could be pressed (and behind it), the first frame
// and the frame times in the game's frame function are printed.
//
// Usage: node browser_test.js SITE_DIR PICTURE_DIR
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [siteDir, pictureDir] = process.argv.slice(2).map((a) => path.resolve(a));
if (process.argv.length < 4) {
  console.error('usage: node browser_test.js SITE_DIR PICTURE_DIR');
  process.exit(2);
}
const kPhone = { width: 390, height: 844 };
const kScale = 3;
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const kStorageDir = '/libsdl/Quorvel/TackloBlocks/';

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes += 1;
    console.log('ok: ' + what);
  } else {
    failures += 1;
    console.log('FAILED: ' + what);
  }
  return ok;
}

// A static server for the site on a free loopback port, as `make web-serve` serves it (a file's
// gzip copy to a browser that takes gzip), counting the bytes it sends for each file.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(siteDir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(path.resolve(siteDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const gzipped = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    const body = fs.readFileSync(gzipped ? file + '.gz' : file);
    server.sent.push({ name: path.basename(file), bytes: body.length });
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-cache' };
    if (gzipped) Object.assign(headers, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
    response.writeHead(200, headers);
    response.end(body);
  });
  server.sent = [];
  // The bytes sent since `from` (an index into server.sent): for the first screens, and for the
  // levels' music fetched behind them.
  server.bytesSince = (from) => {
    const sent = server.sent.slice(from);
    const later = sent.filter((s) => s.name.startsWith('later.')).reduce((sum, s) => sum + s.bytes, 0);
    return { first: sent.reduce((sum, s) => sum + s.bytes, 0) - later, later };
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// One line for the transfer figures of a first visit.
function transferFigure(what, bytes, folder) {
  const mb = (n) => (n / 1e6).toFixed(1) + ' MB';
  return 'figure: ' + what + ': ' + bytes.first + ' bytes (' + mb(bytes.first) + ', art ' + folder +
    ') and the levels\' music ' + mb(bytes.later);
}

class Phone {
  constructor(page, cdp, scale) {
    this.page = page;
    this.scale = scale;
    this.cdp = cdp;
    this.errors = [];
    this.logs = [];
    // While the storage is refused on purpose, the failed saves' own lines are expected.
    this.expectedErrors = null;
    page.on('console', (m) => {
      this.logs.push(m.text());
      if (m.type() === 'error' && !(this.expectedErrors && this.expectedErrors.test(m.text()))) this.errors.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }

  // Calls one of the game's probe functions (app/web/WebProbe.cpp); null before the game runs.
  async probe(name, ...args) {
    return this.page.evaluate(([fn, values]) => {
      if (!window.Module || !Module.ccall || !Module.calledRun) return null;
      return Module.ccall(fn, 'string', values.map((v) => (typeof v === 'number' ? 'number' : 'string')), values);
    }, [name, args]);
  }

  async waitFor(what, test, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await this.page.waitForTimeout(100);
    }
  }

  async waitForScreen(name, seconds) {
    await this.waitFor('the screen ' + name, async () => (await this.probe('tackloProbeScreen')) === name, seconds);
    // Slides and fades settle before anything is pressed or pictured.
    await this.page.waitForTimeout(600);
  }

  // A frame point (pixels from the top left) as a CSS point of the page.
  css([x, y]) {
    return { x: x / this.scale, y: y / this.scale };
  }

  // Waits for n of the page's animation frames, so that the game sees each touch step in a frame
  // of its own however slowly the machine draws.
  async frames(n) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
      next(count);
    }), n);
  }

  async touch(type, point) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: point ? [point] : [] });
  }

  async tapAt(point) {
    await this.touch('touchStart', point);
    await this.frames(3);
    await this.touch('touchEnd');
    await this.frames(2);
  }

  async press(node) {
    const at = await this.waitFor('the node ' + node, async () => {
      const answer = await this.probe('tackloProbeNode', node);
      return answer ? JSON.parse(answer) : null;
    });
    await this.tapAt(this.css(at));
  }

  async drag(from, to, steps = 6) {
    await this.touch('touchStart', from);
    await this.frames(1);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.touch('touchMove', { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
      await this.frames(1);
    }
    await this.frames(1);
    await this.touch('touchEnd');
    await this.frames(1);
  }

  async level() {
    const answer = await this.probe('tackloProbeLevel');
    return answer && answer !== 'null' ? JSON.parse(answer) : null;
  }

  async waitForIdleLevel() {
    return this.waitFor('the puzzle to settle', async () => {
      const level = await this.level();
      return level && level.idle ? level : null;
    });
  }

  // Plays moves [from, to) of the stored solution by touch, each as the finger would. A drag the
  // game did not take as a move (a creature flying over the piece takes the touch, or a machine
  // so loaded that the page skips the frames between touch steps) is made again, at most twice.
  async playSolution(solution, from, to) {
    for (let i = from; i < to; i++) {
      const [key, delta] = solution[i];
      const before = await this.waitForIdleLevel();
      for (let attempt = 0; ; attempt++) {
        const way = JSON.parse(await this.probe('tackloProbeDrag', key, delta));
        await this.drag(this.css(way[0]), this.css(way[1]));
        const after = await this.waitFor('the move to end', async () => {
          const level = await this.level();
          return !level ? 'solved' : (level.idle || level.moves > before.moves ? level : null);
        });
        if (after === 'solved' || after.moves > before.moves || attempt === 2) break;
        console.log('note: the drag for move ' + (i + 1) + ' was not taken; made again');
      }
    }
  }

  async texts() {
    return JSON.parse((await this.probe('tackloProbeTexts')) || '[]');
  }

  async storedFiles() {
    return this.page.evaluate((dir) => {
      try {
        return FS.readdir(dir);
      } catch (e) {
        return [];
      }
    }, kStorageDir);
  }

  // Brings a fault into IndexedDB's copies, or none (null). 'full' refuses every copy as a full
  // quota does: Chromium lets each write of a transaction succeed and then aborts the whole at
  // its commit with a QuotaExceededError (its protocol's quota override is not kept for
  // IndexedDB here). 'stalled' keeps every copy from committing, as a slow disk would, until
  // the fault is lifted or the page is closed.
  async storageFault(fault) {
    await this.page.evaluate((kind) => {
      if (!window.tackloStorageFaults) {
        window.tackloStorageFaults = true;
        const pending = new WeakMap();
        const stalled = new WeakSet();
        const refuseAtCommit = (t, request) => {
          pending.set(t, (pending.get(t) || 0) + 1);
          request.addEventListener('success', () => {
            pending.set(t, pending.get(t) - 1);
            if (pending.get(t) > 0) return;
            Object.defineProperty(t, 'error', { value: new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
            t.abort();
          });
        };
        const keepOpen = (store) => {
          store.get('tacklo-test-keep-open').addEventListener('success', () => {
            if (window.tackloStorageFault === 'stalled') keepOpen(store);
          });
        };
        for (const name of ['put', 'delete']) {
          const original = IDBObjectStore.prototype[name];
          IDBObjectStore.prototype[name] = function (...args) {
            const request = original.apply(this, args);
            const t = this.transaction;
            if (t.mode !== 'readwrite') return request;
            if (window.tackloStorageFault === 'full') refuseAtCommit(t, request);
            if (window.tackloStorageFault === 'stalled' && !stalled.has(t)) {
              stalled.add(t);
              keepOpen(this);
            }
            return request;
          };
        }
      }
      window.tackloStorageFault = kind;
    }, fault);
  }

  // Hides the page as switching to another app does: the visibility change the browser sends.
  async hide() {
    await this.page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await this.page.waitForTimeout(500);
  }

  async load(reload) {
    const firstFrame = this.logs.length;
    if (reload) await this.page.reload();
    await this.waitFor('the first frame', async () => this.logs.slice(firstFrame).find((l) => l.startsWith('tacklo: first frame')), 120);
  }

  async picture(name) {
    await this.page.screenshot({ path: path.join(pictureDir, name + '-portrait.png') });
    await this.page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    await this.page.waitForTimeout(700);
    await this.page.screenshot({ path: path.join(pictureDir, name + '-landscape.png') });
    await this.page.setViewportSize(kPhone);
    await this.page.waitForTimeout(700);
  }

  // The game's own time per frame over the next few seconds (the record starts afresh first).
  async frameTimes(what) {
    await this.probe('tackloReportFrameTimes');
    await this.page.waitForTimeout(3000);
    const before = this.logs.length;
    await this.probe('tackloReportFrameTimes');
    const line = this.logs.slice(before).find((l) => l.startsWith('tacklo: frame times'));
    console.log('figure: ' + what + ': ' + (line || 'no frames').replace('tacklo: ', ''));
  }
}

async function firstVisit(phone, server) {
  const sentBefore = server.sent.length;
  await phone.page.goto(server.address);
  await phone.load(false);
  const firstFrame = phone.logs.find((l) => l.startsWith('tacklo: first frame'));
  console.log('figure: first visit: ' + firstFrame.replace('tacklo: ', ''));
  await phone.waitForScreen('GDPRMenuLayer');
  console.log(transferFigure('phone 390x844 at scale 3, sent before the splash could be pressed', server.bytesSince(sentBefore),
    await phone.page.evaluate(() => Module.tackloArtFolder)));
  await phone.picture('age-question');
  await phone.press('right');
  // Browsers let a page sound only after a gesture; the first touch starts the game's audio.
  const audio = await phone.waitFor('the audio to start', () => phone.page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running' ? 'running' : null), 5).catch(() => 'not running');
  check(audio === 'running', 'the first touch starts the audio (' + audio + ')');
  await phone.waitForScreen('SplashMenu');
  await phone.picture('splash');
  await phone.press('ready');
  await phone.waitForScreen('HelloWorld');
  await phone.frameTimes('main menu with its demo');
  await phone.picture('main-menu');
  // The browser's Back (a phone's back gesture) is the back key: from the menu to the splash.
  await phone.page.evaluate(() => history.back());
  await phone.waitForScreen('SplashMenu');
  check(true, 'the browser\'s Back on the main menu goes back to the splash');
  await phone.press('ready');
  await phone.waitForScreen('HelloWorld');
  await phone.press('play');
  await phone.waitForScreen('DiffMenu');
  await phone.picture('difficulty');
  await phone.press('Novice');
  await phone.waitForScreen('PickerMenu');
  await phone.picture('picker');
  const arrived = await phone.waitFor('the levels\' music', () => phone.page.evaluate(() => Module.tackloLaterFilesArrived === true &&
    FS.analyzePath('/assets/audio/Funny-Trip.mp3').exists), 30).catch(() => false);
  check(arrived, 'the levels\' music, fetched behind the first screens, is in place');
  check(await phone.page.evaluate(() => document.getElementById('status').hidden), 'no loading line stands over the game');
  console.log(transferFigure('phone 390x844 at scale 3, sent by the first level', server.bytesSince(sentBefore), 'high'));
  await phone.press('level1');
  await phone.waitForScreen('PlayScene');
  const level = await phone.waitForIdleLevel();
  await phone.picture('play');
  check(level.solution.length > 0, 'level 1 has a stored solution (' + level.solution.length + ' moves)');
  await phone.frameTimes('play screen, idle');
  await phone.playSolution(level.solution, 0, level.solution.length);
  await phone.waitForScreen('EndMenu', 120);
  await phone.page.waitForTimeout(2500);
  const texts = await phone.texts();
  check(texts.includes('Awesome! A perfect gold!'), 'the stored solution played by touch ends in a perfect gold (' + texts.join(' | ') + ')');
  await phone.picture('level-end');
  check((await phone.storedFiles()).includes('TACKLOSTATE2.QVR'), 'the progress file is in the page\'s storage');
}

async function reloadKeepsProgress(phone) {
  await phone.load(true);
  await phone.waitForScreen('SplashMenu');
  check((await phone.probe('tackloProbeScreen')) === 'SplashMenu', 'after a reload the age question is not asked again');
  await phone.press('ready');
  await phone.waitForScreen('HelloWorld');
  await phone.press('play');
  await phone.waitForScreen('DiffMenu');
  await phone.press('Novice');
  await phone.waitForScreen('PickerMenu');
  await phone.press('level2');
  await phone.waitForScreen('PlayScene');
  const level = await phone.waitForIdleLevel();
  check(level.moves === 0, 'level 2 opens (unlocked by level 1) at no moves');
  return level;
}

// The browser's storage full: a move made then shows the failed-save sign and the full-disk
// message (looked for before the next touch, which would send the message away); once storage
// works again the next move clears the sign, and nothing made in between is lost (the reload
// after this resumes there).
async function storageFull(phone, level) {
  phone.expectedErrors = /No space left on device/;
  await phone.storageFault('full');
  await phone.playSolution(level.solution, 0, 1);
  let sign = false;
  let message = '';
  await phone.waitFor('the failed-save sign and message', async () => {
    sign = sign || (await phone.probe('tackloProbeNode', 'savefailingsign')) !== '';
    message = message || (await phone.texts()).find((t) => t.includes('the disk is full')) || '';
    return sign && message;
  }, 15).catch(() => {});
  check(sign, 'with the storage full, a move shows the failed-save sign');
  check(message !== '', 'with the storage full, the player is told (' + message + ')');
  await phone.picture('play-storage-full');
  await phone.storageFault(null);
  await phone.playSolution(level.solution, 1, 2);
  const cleared = await phone.waitFor('the sign to go', async () => (await phone.probe('tackloProbeNode', 'savefailingsign')) === '' || null, 10)
    .catch(() => false);
  check(cleared, 'once storage works again, the next move clears the failed-save sign');
  phone.expectedErrors = null;
}

async function leaveAndResume(phone, level) {
  await storageFull(phone, level);
  const before = await phone.waitForIdleLevel();
  await phone.hide();
  await phone.load(true);
  await phone.waitForScreen('SplashMenu');
  const offered = await phone.texts();
  check(offered.includes('Continue'), 'after hiding the page mid-puzzle and reloading, the splash offers Continue');
  await phone.press('ready');
  await phone.waitForScreen('PlayScene');
  const after = await phone.waitForIdleLevel();
  check(after.moves === before.moves && after.board === before.board,
    'Continue resumes at the same move count (' + before.moves + ' -> ' + after.moves + ') and board');
  return after;
}

async function turnMidPuzzle(phone, before) {
  await phone.page.setViewportSize({ width: kPhone.height, height: kPhone.width });
  await phone.page.waitForTimeout(1000);
  const turned = await phone.waitForIdleLevel();
  await phone.page.screenshot({ path: path.join(pictureDir, 'play-turned-mid-puzzle.png') });
  check(turned.moves === before.moves && turned.board === before.board, 'turning the phone mid-puzzle keeps the position');
  await phone.playSolution(turned.solution, turned.moves, turned.moves + 1);
  const moved = await phone.waitForIdleLevel();
  check(moved.moves === before.moves + 1, 'a drag on the turned board is a move');
  await phone.page.setViewportSize(kPhone);
  await phone.page.waitForTimeout(1000);
}

// A second tab on the game while the first plays: it says the game is open elsewhere, starts
// nothing and writes nothing. The first plays on, its storage so slow that the move's copy is
// still on its way when the tab is closed: the second tab starts then, reading the files, and
// resumes the puzzle where the first left it (the files the first kept in localStorage as it
// went). Returns the second tab, which goes on.
async function secondTab(phone, context, server) {
  const before = await phone.waitForIdleLevel();
  const page = await context.newPage();
  const second = new Phone(page, await context.newCDPSession(page), kScale);
  await page.goto(server.address);
  await page.waitForTimeout(2000);
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(status.includes('already open in another tab'), 'a second tab says the game is open in another tab (' + status + ')');
  check(await page.evaluate(() => !window.Module || !Module.calledRun), 'the second tab does not start the game while the first plays');
  await page.screenshot({ path: path.join(pictureDir, 'second-tab-portrait.png') });
  await phone.storageFault('stalled');
  await phone.playSolution(before.solution, before.moves, before.moves + 1);
  const moved = await phone.waitForIdleLevel();
  check(moved.moves === before.moves + 1, 'the first tab plays on');
  check(await phone.page.evaluate(() => Module._tackloStorageSettled() === 0), 'the first tab\'s last move is not in IndexedDB yet');
  await phone.page.close({ runBeforeUnload: true });
  await second.load(false);
  await second.waitForScreen('SplashMenu');
  check((await second.texts()).includes('Continue'), 'once the first tab is closed, the second starts and offers Continue');
  await second.press('ready');
  await second.waitForScreen('PlayScene');
  const after = await second.waitForIdleLevel();
  check(after.moves === moved.moves && after.board === moved.board,
    'the second tab resumes where the first left off, the move still on its way included (' + moved.moves + ' -> ' + after.moves + ' moves)');
  check(await page.evaluate(() => Module.tackloUnstoredFilesPutBack === true), 'the files kept at the close were put back');
  check(phone.errors.length === 0, 'no console error in the first tab' + (phone.errors.length ? ': ' + phone.errors.join(' | ') : ''));
  return second;
}

async function offline(phone, server, context) {
  await context.setOffline(true);
  server.close();
  server.closeAllConnections();
  await phone.load(true);
  await phone.waitForScreen('SplashMenu');
  await phone.press('ready');
  await phone.waitForScreen('PlayScene');
  const before = await phone.waitForIdleLevel();
  await phone.playSolution(before.solution, before.moves, before.moves + 1);
  const after = await phone.waitForIdleLevel();
  check(after.moves === before.moves + 1, 'offline, the page loads and the puzzle plays');
}

// A phone of low density (360x640 at device scale 1.5, 4.6 inches) gets the low art: what it
// fetches before the splash can be pressed, on a first visit. It speaks Russian.
async function lowArtVisit(server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tacklo-chromium-'));
  const context = await launch(profile, { width: 360, height: 640 }, 1.5, 'ru-RU');
  let phone = null;
  try {
    const page = context.pages()[0] || await context.newPage();
    phone = new Phone(page, await context.newCDPSession(page), 1.5);
    const before = server.sent.length;
    await page.goto(server.address);
    await phone.load(false);
    await phone.waitForScreen('GDPRMenuLayer');
    const folder = await page.evaluate(() => Module.tackloArtFolder);
    console.log(transferFigure('phone 360x640 at scale 1.5, sent before the splash could be pressed', server.bytesSince(before), folder));
    check(folder === 'low', 'a small low-density phone is given the low art');
    // This phone speaks Russian: a second tab says in Russian that the game is open elsewhere.
    const second = await context.newPage();
    await second.goto(server.address);
    const status = await second.waitForFunction(() => {
      const text = document.getElementById('status').textContent;
      return text.includes('другой вкладке') ? text : null;
    }, null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(() => '');
    check(status !== '', 'a second tab on a Russian phone says so in Russian (' + status + ')');
    await second.close();
  } finally {
    if (phone) check(phone.errors.length === 0, 'no console error on the low-density phone' + (phone.errors.length ? ': ' + phone.errors.join(' | ') : ''));
    if (context) await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function launch(profile, viewport, scale, locale = 'en-GB') {
  return chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport, deviceScaleFactor: scale, isMobile: true, hasTouch: true, locale,
  });
}

async function main() {
  fs.mkdirSync(pictureDir, { recursive: true });
  const server = await serveSite();
  server.address = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tacklo-chromium-'));
  let context = null;
  let phone = null;
  try {
    await lowArtVisit(server);
    context = await launch(profile, kPhone, kScale);
    const page = context.pages()[0] || await context.newPage();
    phone = new Phone(page, await context.newCDPSession(page), kScale);
    await firstVisit(phone, server);
    const level = await reloadKeepsProgress(phone);
    const resumed = await leaveAndResume(phone, level);
    await turnMidPuzzle(phone, resumed);
    phone = await secondTab(phone, context, server);
    await offline(phone, server, context);
    check(phone.errors.length === 0, 'no console error' + (phone.errors.length ? ': ' + phone.errors.join(' | ') : ''));
  } catch (error) {
    check(false, error.message);
    if (phone) console.log('the page\'s last words:\n  ' + phone.logs.slice(-15).join('\n  '));
    if (phone) await phone.page.screenshot({ path: path.join(pictureDir, 'failure.png') }).catch(() => {});
  } finally {
    if (context) await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    if (server.listening) server.close();
  }
  console.log(passes + ' passed, ' + failures + ' failed');
  process.exit(failures === 0 ? 0 : 1);
}

main();
