// The browser build's figures: the download's sizes raw and compressed, the time from
// navigation to the first drawn start screen, and over 600 frames of a stage the frame time's
// median and p99 and the share of the time the page's main thread is busy. Run by the test
// command after the browser test; `node bench/web/measure.mjs` after scripts/web.sh
// --build-only runs it alone. Prints a table and writes build/web-figures.json.
import { readFileSync, statSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import * as h from '../../tests/web/harness.mjs';

const kFrames = 600;

function sizes() {
  const rows = {};
  for (const name of ['islands.wasm', 'islands.data', 'islands.js']) {
    const file = path.join(h.buildDir, name);
    const size = (f) => (existsSync(f) ? statSync(f).size : null);
    rows[name] = { raw: size(file), brotli: size(file + '.br'), gzip: size(file + '.gz') };
  }
  return rows;
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

async function firstScreenTimes(browser, url, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    // A fresh profile each time: nothing cached, no service worker yet.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(h.phone);
    await page.goto(url);
    times.push(await h.firstScreen(page));
    await context.close();
  }
  return times;
}

async function stageFrames(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(h.phone);
  await page.goto(url);
  await h.firstScreen(page);
  await h.tapUi(page, 'Accept');
  await h.waitFor(page, 'the start screen', (s) => s.ui.Play && !s.ui.Accept);
  await h.tapUi(page, 'Play');
  await h.waitFor(page, 'the stage', (s) => !s.ui.Play && s.player);
  await h.sleep(1000);
  // The stick held up and to the right the whole time, so the group sails and meets others.
  await page.touchscreen.touchStart(195, 600);
  await page.touchscreen.touchMove(240, 560);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { busy: get('TaskDuration'), at: get('Timestamp') };
  };
  const before = await metric();
  const deltas = await page.evaluate((frames) => new Promise((resolve) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length > frames) resolve(times.slice(1).map((x, i) => x - times[i]));
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }), kFrames);
  const after = await metric();
  await page.touchscreen.touchEnd();
  const s = await h.state(page);
  await context.close();
  const sorted = [...deltas].sort((a, b) => a - b);
  return { frames: deltas.length, medianMs: percentile(sorted, 50), p99Ms: percentile(sorted, 99),
    busyShare: (after.busy - before.busy) / (after.at - before.at), stillPlaying: !!s.player };
}

export async function measure(url, browser) {
  const figures = { sizes: sizes() };
  const times = await firstScreenTimes(browser, url, 3);
  figures.firstScreenMs = { runs: times, median: [...times].sort((a, b) => a - b)[1] };
  figures.stage = await stageFrames(browser, url);
  return figures;
}

export function report(f) {
  const kb = (n) => (n == null ? '–' : (n / 1024).toFixed(0) + ' KB');
  const lines = ['| file | raw | brotli | gzip |', '|---|---:|---:|---:|'];
  for (const [name, s] of Object.entries(f.sizes)) lines.push(`| ${name} | ${kb(s.raw)} | ${kb(s.brotli)} | ${kb(s.gzip)} |`);
  lines.push('', `first start screen: ${f.firstScreenMs.median.toFixed(0)} ms after navigation ` +
    `(median of ${f.firstScreenMs.runs.map((t) => t.toFixed(0)).join(', ')} ms)`);
  lines.push(`stage, ${f.stage.frames} frames: frame time median ${f.stage.medianMs.toFixed(1)} ms, ` +
    `p99 ${f.stage.p99Ms.toFixed(1)} ms, main thread busy ${(f.stage.busyShare * 100).toFixed(1)} %`);
  return lines.join('\n');
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const url = await h.startServer();
    const browser = await h.startBrowser();
    const figures = await measure(url, browser);
    console.log(report(figures));
    writeFileSync(path.join(h.root, 'build/web-figures.json'), JSON.stringify(figures, null, 2));
  } finally {
    await h.stopAll();
  }
}
