// The browser build on a phone's screen (915x412 landscape at 2.625 device pixels a CSS pixel,
// touch), played by touch events only, at the places where the game says its buttons are.
// Run by tools/test-web; needs build-web/ and Chromium.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');

const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'tools', 'web-test', 'node_modules', 'playwright-core'));
const shots = process.env.BUSWAY_WEB_SHOTS || '';

function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn(path.join(root, 'tools', 'serve-web'), ['--port', '0'],
      { env: { ...process.env, BUSWAY_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\/busway\.html/.exec(out);
      if (m) resolve({ proc: p, url: m[0] });
    });
    p.on('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  });
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.BUSWAY_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}

// Fingers are CDP touch points: a start or move lists every finger down, an end lifts them all.
class Hand {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 6, radiusY: 6, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(id, p) { this.down.set(id, p); await this.send('touchStart'); }
  async move(id, p) { this.down.set(id, p); await this.send('touchMove'); }
  async liftAll() { this.down.clear(); await this.send('touchEnd'); }
  // A finger rests a few frames, as a real tap does.
  async tap(p, page) { await this.press(99, p); await page.waitForTimeout(120); await this.liftAll(); }
}

async function rectOf(page, target, timeout = 30000) {
  const handle = await page.waitForFunction((t) => window.buswayButtonRect && window.buswayButtonRect(t),
    target, { timeout, polling: 100 });
  return handle.jsonValue();
}
const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const query = (page, q) => page.evaluate((x) => window.buswayQuery(x), q);
async function waitFor(page, q, pred, timeout = 60000) {
  const end = Date.now() + timeout;
  let v;
  while (Date.now() < end) {
    v = await query(page, q);
    if (pred(v)) return v;
    await page.waitForTimeout(200);
  }
  assert.fail(`${q} stayed ${JSON.stringify(v)}`);
}
// Taps the button bound to an operation where the game draws it, then waits a little.
async function tapButton(page, hand, target) {
  await hand.tap(centre(await rectOf(page, target)), page);
  await page.waitForTimeout(300);
}
async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}

test('a phone plays the browser build by touch and keeps the save over a reload', { timeout: 1200000 }, async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const context = await browser.newContext({
      viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    const hand = new Hand(cdp);

    await page.goto(server.url);
    await page.waitForFunction(() => window.buswayReady, null, { timeout: 120000 });
    await waitFor(page, 'scene', (s) => s === 'MainMenu');
    // The canvas fills the screen at the device's pixel density.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
    });
    assert.deepStrictEqual([canvas.cw, canvas.ch], [915, 412]);
    assert.ok(Math.abs(canvas.w - 915 * 2.625) <= 2 && Math.abs(canvas.h - 412 * 2.625) <= 2, JSON.stringify(canvas));

    await shot(page, 'web-privacy.png');
    await tapButton(page, hand, '@MainMenuManager.AcceptPrivacy');
    await waitFor(page, 'save.PrivacyPolicy', (v) => v === 'true');
    await tapButton(page, hand, '@ProfileManager.Save');
    await shot(page, 'web-menu.png');
    await tapButton(page, hand, '@MainMenuManager.PlayGame');
    await tapButton(page, hand, '@MainMenuManager.PlayGameGarage');
    await tapButton(page, hand, '@MainMenuManager.OpenCourtesyMode');
    await tapButton(page, hand, '@CourtesyModeManager.SelectLevel(0)');
    await waitFor(page, 'scene', (s) => s === 'CourtesyModeNew', 300000);
    // The bus check starts the engine and hands over the controls; a full-screen ad that comes
    // with the level holds the game until it is closed by its X, as a player would.
    const end = Date.now() + 600000;
    while ((await query(page, 'vehicle.control')) !== 'true' || (await query(page, 'vehicle.engine')) !== 'true') {
      assert.ok(Date.now() < end, 'the controls were never handed over');
      if ((await query(page, 'ads.showing')) !== 'none') await tapButton(page, hand, '@AdNetwork.Close');
      else await page.waitForTimeout(500);
    }
    assert.strictEqual(await query(page, 'ads.showing'), 'none');

    const pos = async () => (await query(page, 'vehicle.position')).split(' ').map(Number);
    const heading = async () => Number(await query(page, 'vehicle.heading'));
    const p0 = await pos();
    const h0 = await heading();

    // Two thumbs at once: the gas pedal on the right and the steering on the left.
    // The driving controls come in once the check is over.
    const gas = centre(await rectOf(page, 'GasBtn', 300000));
    await hand.press(1, gas);
    const wheelShown = (await query(page, 'active:SteerControlGp/SteeringWheel')) === 'true';
    if (wheelShown) {
      // Turn the wheel: a finger from its top round to its right.
      const w = await rectOf(page, 'SteerControlGp/SteeringWheel');
      const c = centre(w), r = Math.min(w.width, w.height) * 0.35;
      await hand.press(2, { x: c.x, y: c.y - r });
      for (let a = 0; a <= 90; a += 10) {
        const t = (a * Math.PI) / 180;
        await hand.move(2, { x: c.x + r * Math.sin(t), y: c.y - r * Math.cos(t) });
        await page.waitForTimeout(30);
      }
    } else {
      await hand.press(2, centre(await rectOf(page, 'SteerRight', 120000)));
    }
    // Software WebGL is slow and long frames are clamped, so the game's clock runs behind the
    // wall's: hold on until the bus is under way, by the game's own speed.
    await waitFor(page, 'vehicle.speed', (v) => Number(v) > 12, 400000);
    await shot(page, 'web-drive.png');
    const speed = Number(await query(page, 'vehicle.speed'));
    const p1 = await pos();
    const h1 = await heading();
    await hand.liftAll();

    const moved = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
    let turned = Math.abs(h1 - h0);
    if (turned > 180) turned = 360 - turned;
    assert.ok(speed > 5, `speed ${speed} km/h with the pedal held`);
    assert.ok(moved > 3, `the bus moved ${moved} m`);
    assert.ok(turned > 5, `the bus turned ${turned} degrees (from ${h0} to ${h1})`);

    // What the save says now, then the same after a reload from IndexedDB.
    const keys = ['save.PrivacyPolicy', 'save.profileName', 'save.CompanyName', 'save.playedCount', 'save.currentLevel', 'save.currentMode'];
    const before = {};
    for (const k of keys) before[k] = await query(page, k);
    await page.waitForFunction(() => !window.Module.bwSyncing && window.Module.persistedCount > 0, null, { timeout: 30000 });
    await page.reload();
    await page.waitForFunction(() => window.buswayReady, null, { timeout: 120000 });
    await waitFor(page, 'scene', (s) => s === 'MainMenu');
    const after = {};
    for (const k of keys) after[k] = await query(page, k);
    assert.deepStrictEqual(after, before);
    assert.strictEqual(await query(page, 'active:GDPRPanel'), 'false', 'the privacy notice is not asked again');
    await page.waitForTimeout(500);
    await shot(page, 'web-reloaded.png');
    assert.deepStrictEqual(errors, []);
  } catch (e) {
    // What the screen showed when it went wrong.
    if (shots) for (const p of browser.contexts().flatMap((c) => c.pages())) await p.screenshot({ path: path.join(shots, 'web-failure.png') }).catch(() => {});
    throw e;
  } finally {
    await browser.close();
    server.proc.kill();
  }
});
