// The browser build played as a phone player would, in Debian's headless Chromium with touch:
// the page loads with nothing in its console's errors, the terms are accepted by a tap, play is
// tapped, a drag steers the group, a reload keeps the terms and the name, a hidden page stops
// game time, and with the network off the kept copy of the game starts again. Then the
// measurements of bench/web/measure.mjs run in the same browser.
// Usage: node tests/web/browser-test.mjs [--shot FILE] [--no-measure]
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';
import { measure, report } from '../../bench/web/measure.mjs';

const args = process.argv.slice(2);
const shotFile = args.includes('--shot') ? args[args.indexOf('--shot') + 1] : null;
let passed = 0, failed = 0;

async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    passed++;
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

// The game's own error lines in its log, and the page's faults.
function faults(page, allowed = []) {
  const errors = page.logLines.filter((l) => / \[error\] /.test(l) && !allowed.some((a) => a.test(l)));
  return [...page.faults, ...errors];
}

const isWater = (r, g, b) => b > 120 && b > r + 40 && b >= g;
// The neutral tiles' tan, the first skin's vermilion in light and shade, and green.
const isTile = (r, g, b) =>
  (r > 150 && g > 120 && b < 140 && r >= b + 40) ||
  (r > 140 && b < 90 && r >= g + 60) ||
  (g > 110 && g > r + 20 && g > b + 10);
const isUiText = (r, g, b) => r > 225 && g > 225 && b > 225;
const isUiBar = (r, g, b) => r > 170 && g < 100 && b < 100;

const url = await h.startServer();
const browser = await h.startBrowser();
try {
  const page = await h.phonePage(browser);
  let name = '';

  await check('the page loads and draws the first start screen with no error', async () => {
    await page.goto(url);
    await h.firstScreen(page);
    const s = await h.state(page);
    assert.equal(s.terms, 0, 'a first start asks for the terms');
    assert.ok(s.ui.Accept, 'the terms panel is on screen');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
        scrollable: document.documentElement.scrollHeight > innerHeight };
    });
    // The whole phone screen at its pixel ratio.
    assert.equal(canvas.cssW, h.phone.width);
    assert.equal(canvas.cssH, h.phone.height);
    assert.equal(canvas.w, h.phone.width * h.phone.deviceScaleFactor);
    assert.equal(canvas.h, h.phone.height * h.phone.deviceScaleFactor);
    assert.equal(canvas.scrollable, false);
    assert.deepEqual(faults(page), []);
  });

  await check('the canvas follows rotation at the pixel ratio, and taps land on what is drawn', async () => {
    const size = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.clientWidth, c.clientHeight, c.width, c.height];
    });
    const turned = { ...h.phone, width: h.phone.height, height: h.phone.width };
    await page.setViewport(turned);
    // Landscape keeps the portrait game in a column of the screen's height.
    const column = Math.floor(turned.height * 9 / 16);
    await page.waitForFunction((w) => Math.abs(document.getElementById('canvas').clientWidth - w) <= 1,
      { timeout: 5000 }, column);
    await h.waitFor(page, 'the wider drawable', (s) => s.ui.Accept && s.ui.Accept[1] < turned.height, 5);
    let [cssW, cssH, w, hgt] = await size();
    assert.equal(cssH, turned.height);
    assert.ok(Math.abs(w - cssW * turned.deviceScaleFactor) <= 2 && hgt === cssH * turned.deviceScaleFactor,
      `drawable ${w}×${hgt} for ${cssW}×${cssH}`);
    await page.setViewport(h.phone);
    await page.waitForFunction((w) => document.getElementById('canvas').width === w,
      { timeout: 5000 }, h.phone.width * h.phone.deviceScaleFactor);
    [cssW, cssH, w, hgt] = await size();
    assert.deepEqual([cssW, cssH, w, hgt], [h.phone.width, h.phone.height,
      h.phone.width * h.phone.deviceScaleFactor, h.phone.height * h.phone.deviceScaleFactor]);
    await h.waitFor(page, 'the portrait layout again', (s) => s.ui.Accept && s.ui.Accept[1] > turned.height, 5);
  });

  await check('the terms are accepted by a tap, which also starts the sound', async () => {
    // Headless Chromium lets pages play at once; a phone's browser holds the sound back as
    // suspending it here does, until a touch.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await h.tapUi(page, 'Accept');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
    const s = await h.waitFor(page, 'the start screen', (s) => s.terms === 1 && !s.ui.Accept && s.ui.Play);
    await h.tapUi(page, 'Name');
    await h.sleep(300);
    await page.keyboard.type('Ann');
    await page.keyboard.press('Enter');
    const edited = await h.waitFor(page, 'the new name', (t) => t.name !== s.name && t.name.includes('Ann'), 10);
    name = edited.name;
  });

  await check('play is tapped and a touch drag steers the group', async () => {
    await h.tapUi(page, 'Play');
    const start = await h.waitFor(page, 'the stage', (s) => !s.ui.Play && s.player);
    await h.sleep(500);
    const from = (await h.state(page)).player;
    // Up and to the right on the screen, held for two seconds.
    const finger = await page.touchscreen.touchStart(195, 600);
    for (let i = 1; i <= 10; i++) {
      await finger.move(195 + 6 * i, 600 - 6 * i);
      await h.sleep(20);
    }
    await h.sleep(1000);
    const half = (await h.state(page)).player;
    // A second finger comes and goes: the first one still steers.
    const second = await page.touchscreen.touchStart(100, 300);
    await second.move(120, 280);
    await h.sleep(100);
    await second.end();
    await finger.move(256, 538);
    await h.sleep(1000);
    const to = (await h.state(page)).player;
    await finger.end();
    const after = Math.hypot(to[0] - half[0], to[1] - half[1]);
    assert.ok(after > 1, `after the second finger the group moved only ${after.toFixed(2)}`);
    const moved = Math.hypot(to[0] - from[0], to[1] - from[1]);
    assert.ok(moved > 2, `the group moved ${moved.toFixed(2)} from ${from} to ${to}`);
    assert.ok(start.seconds >= 0);
    const png = await page.screenshot({ type: 'png' });
    if (shotFile) writeFileSync(shotFile, png);
    const image = h.decodePng(png);
    const water = h.share(image, 0, 0.15, 1, 0.95, isWater);
    const tiles = h.share(image, 0.3, 0.35, 0.7, 0.65, isTile);
    const text = h.share(image, 0, 0, 1, 0.12, isUiText);
    const bar = h.share(image, 0.15, 0.08, 0.85, 0.15, isUiBar);
    assert.ok(water > 0.35, `water ${water.toFixed(3)}`);
    assert.ok(tiles > 0.05, `tiles ${tiles.toFixed(3)}`);
    assert.ok(text > 0.001, `UI text ${text.toFixed(4)}`);
    assert.ok(bar > 0.1, `the stage's progress bar ${bar.toFixed(3)}`);
    assert.deepEqual(faults(page), []);
  });

  await check('a reload keeps the accepted terms and the name', async () => {
    await h.sleep(1500);  // written back within a second of the change
    await page.reload();
    await h.firstScreen(page);
    const s = await h.state(page);
    assert.equal(s.terms, 1);
    assert.equal(s.name, name);
    assert.ok(!s.ui.Accept && s.ui.Play, 'the start screen, no terms panel');
    assert.deepEqual(faults(page), []);
  });

  await check('a lost WebGL context is rebuilt and the game draws on', async () => {
    await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      const lose = gl.getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 300);
    });
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost(),
      { timeout: 5000 });
    const s = await h.waitFor(page, 'frames after the loss', (t) => t.frame > 0, 5);
    await h.waitFor(page, 'more frames', (t) => t.frame > s.frame + 30, 10);
    assert.ok(page.logLines.some((l) => l.includes('GL context lost, rebuilding')), 'rebuilt');
    const image = h.decodePng(await page.screenshot({ type: 'png' }));
    assert.ok(h.share(image, 0, 0.15, 1, 0.95, isWater) > 0.35, 'water drawn again');
    assert.deepEqual(faults(page), []);
  });

  await check('the page hidden pauses game time, shown again resumes it', async () => {
    const other = await browser.newPage();
    const t0 = (await h.state(page)).seconds;
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
    await h.sleep(1500);
    const hidden = await h.state(page);
    assert.equal(hidden.paused, true);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
    const shown = await h.state(page);
    assert.ok(shown.seconds - t0 < 0.3, `game time went on ${(shown.seconds - t0).toFixed(2)} s while hidden`);
    const later = await h.waitFor(page, 'game time again', (s) => !s.paused && s.seconds > shown.seconds + 0.3, 10);
    assert.equal(later.paused, false);
    await other.close();
  });

  await check('with the network off the kept copy starts again', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 20000 })
      .catch(async () => { await page.reload(); await h.firstScreen(page); });
    page.expectOffline = true;
    await page.setOfflineMode(true);
    await page.reload();
    await h.firstScreen(page);
    const s = await h.state(page);
    assert.equal(s.terms, 1);
    assert.equal(s.name, name);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    await h.tapUi(page, 'Play');
    await h.waitFor(page, 'the stage, offline', (t) => !t.ui.Play && t.player);
    assert.deepEqual(faults(page), []);
    await page.setOfflineMode(false);
    page.expectOffline = false;
  });

  await check('storage the browser refuses leaves the game in memory, with a notice', async () => {
    const context = await browser.createBrowserContext();
    const refused = await h.phonePage(context);
    await refused.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    await refused.goto(url);
    await h.firstScreen(refused);
    assert.ok(refused.logLines.some((l) => l.includes('storage: the browser refused its storage')),
      'one line in the log');
    const notice = await refused.evaluate(() => {
      const n = document.getElementById('notice');
      return n.style.display === 'block' ? n.textContent : '';
    });
    assert.match(notice, /progress lasts until the page closes/);
    await h.tapUi(refused, 'Accept');
    await h.waitFor(refused, 'the start screen', (s) => s.terms === 1 && s.ui.Play);
    await h.tapUi(refused, 'Play');
    await h.waitFor(refused, 'the stage', (s) => !s.ui.Play && s.player);
    assert.deepEqual(faults(refused), []);
    await context.close();
  });

  await check('storage that fills up later leaves the game in memory, with a notice', async () => {
    const context = await browser.createBrowserContext();
    const full = await h.phonePage(context);
    await full.goto(url);
    await h.firstScreen(full);
    // From now on the browser takes no more writes, as when the quota is used up.
    await full.evaluate(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };
    });
    await h.tapUi(full, 'Accept');
    await full.waitForFunction(() => Module.islandsEvents.some((e) => e.name === 'storage-refused'),
      { timeout: 5000 });
    assert.equal(full.logLines.filter((l) => l.includes('storage: the browser refused its storage')).length, 1);
    assert.match(await full.evaluate(() => document.getElementById('notice').textContent), /progress lasts/);
    await h.waitFor(full, 'the start screen', (s) => s.terms === 1 && s.ui.Play);
    assert.deepEqual(faults(full), []);
    await context.close();
  });

  await check('the browser\'s first language the game knows is chosen; links open in a new tab', async () => {
    const context = await browser.createBrowserContext();
    const p = await h.phonePage(context);
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['tlh-001', 'de-AT', 'en-US'] });
      // Recorded, not opened: the test reaches nothing beyond this machine.
      window.islandsOpened = [];
      window.open = (...a) => { window.islandsOpened.push(a); return null; };
    });
    await p.goto(url);
    await h.firstScreen(p);
    assert.ok(p.logLines.some((l) => /\] German$/.test(l)), 'German chosen: ' + p.logLines.join(' | '));
    await h.tapUi(p, 'Link');
    await p.waitForFunction(() => window.islandsOpened.length > 0, { timeout: 5000 });
    const [address, target, features] = (await p.evaluate(() => window.islandsOpened))[0];
    assert.match(address, /^https?:\/\//);
    assert.equal(target, '_blank');
    assert.equal(features, 'noopener');
    assert.deepEqual(faults(p), []);
    await context.close();
  });

  await check('a new build replaces the kept one on the next start', async () => {
    // A copy of the build, served on its own, becomes a "new build" once the first has been
    // kept: another page script and another service worker.
    const dir = mkdtempSync(path.join(tmpdir(), 'islands-build-'));
    try {
      cpSync(h.buildDir, dir, { recursive: true });
      const copyUrl = await h.startServer(dir);
      const context = await browser.createBrowserContext();
      const p = await h.phonePage(context);
      await p.goto(copyUrl);
      await h.firstScreen(p);
      await p.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 20000 });
      const first = await p.evaluate(() => caches.keys());
      assert.equal(first.length, 1);
      for (const f of ['app.js.br', 'app.js.gz']) unlinkSync(path.join(dir, f));
      writeFileSync(path.join(dir, 'app.js'), readFileSync(path.join(dir, 'app.js'), 'utf8') +
        '\nwindow.islandsBuildMark = 2;\n');
      const sw = readFileSync(path.join(dir, 'sw.js'), 'utf8').replace(/var BUILD = '[^']*'/, "var BUILD = 'next'");
      writeFileSync(path.join(dir, 'sw.js'), sw);
      // This start still plays the kept build and fetches the new one...
      await p.reload();
      await h.firstScreen(p);
      assert.equal(await p.evaluate(() => window.islandsBuildMark), undefined);
      await p.waitForFunction(() => caches.keys().then((k) => k.length === 1 && k[0] === 'islands-next'),
        { timeout: 20000 });
      // ...and the next start plays it.
      await p.reload();
      await h.firstScreen(p);
      assert.equal(await p.evaluate(() => window.islandsBuildMark), 2);
      assert.deepEqual(faults(p), []);
      await context.close();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  if (!args.includes('--no-measure')) {
    // Alone in the browser: another game drawing beside it would share the software GPU.
    await page.close();
    await check('measurements', async () => {
      const figures = await measure(url, browser);
      console.log(report(figures));
      writeFileSync(path.join(h.root, 'build/web-figures.json'), JSON.stringify(figures, null, 2));
    });
  }
} finally {
  await h.stopAll();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
