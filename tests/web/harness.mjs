// What the browser test and the browser measurements share: the build served on 127.0.0.1 by
// the project's own server, Debian's Chromium headless with WebGL 2 in software, a phone's
// viewport with touch, and the game's state read through its exported function. Everything
// started here is stopped by stopAll().
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = path.join(root, 'build/web');
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const started = [];

export async function startServer(folder = buildDir) {
  const server = spawn('python3', [path.join(root, 'scripts/web_serve.py'), '--bind', '127.0.0.1',
    '--port', '0', folder], { stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ISLANDS_SERVE_QUIET: '1' } });
  started.push(() => server.kill('SIGTERM'));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + out)), 10000);
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    server.stderr.on('data', (d) => { out += d; });
    server.on('exit', (code) => reject(new Error('the server ended (' + code + '): ' + out)));
  });
  return url;
}

export async function startBrowser() {
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const profile = mkdtempSync(path.join(tmpdir(), 'islands-chromium-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // Chromium's sandbox needs an unprivileged user; as root it only starts without it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    userDataDir: profile, protocolTimeout: 120000 });
  started.push(async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  });
  return browser;
}

export async function stopAll() {
  while (started.length) await started.pop()();
}

// A page in the phone's viewport whose console errors, uncaught exceptions and failed requests
// are collected in page.faults.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.faults = [];
  page.logLines = [];
  page.expectOffline = false;
  page.on('console', (m) => {
    page.logLines.push(m.text());
    if (m.type() === 'error') page.faults.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => page.faults.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    if (!page.expectOffline) page.faults.push('request failed: ' + r.url() + ' ' + r.failure()?.errorText);
  });
  return page;
}

export async function state(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.ccall || !Module.calledRun) return null;
    return JSON.parse(Module.ccall('islands_state', 'string', [], []));
  });
}

export async function waitFor(page, what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + '; state ' + JSON.stringify(s));
    await new Promise((r) => setTimeout(r, 100));
  }
}

export async function firstScreen(page, seconds = 60) {
  await page.waitForFunction(() => window.Module && Module.islandsEvents &&
    Module.islandsEvents.some((e) => e.name === 'first-screen'), { timeout: seconds * 1000 });
  return page.evaluate(() => Module.islandsEvents.find((e) => e.name === 'first-screen').at);
}

export async function tapUi(page, name, seconds = 20) {
  const s = await waitFor(page, 'the UI element ' + name, (s) => s.ui && s.ui[name], seconds);
  const [x, y] = s.ui[name];
  await page.touchscreen.tap(x, y);
  return s;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A PNG screenshot's pixels (8-bit RGB or RGBA, not interlaced, as Chromium writes them).
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos), type = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') data.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

// The share of pixels in a box (fractions of the image) that pass `test(r, g, b)`.
export function share(image, x0, y0, x1, y1, test) {
  let hit = 0, all = 0;
  for (let y = Math.floor(y0 * image.height); y < Math.floor(y1 * image.height); y += 2)
    for (let x = Math.floor(x0 * image.width); x < Math.floor(x1 * image.width); x += 2) {
      const i = (y * image.width + x) * 4;
      all++;
      if (test(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2])) hit++;
    }
  return all ? hit / all : 0;
}
