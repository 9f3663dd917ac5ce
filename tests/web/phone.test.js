// The browser build on a phone's screen (915x412 landscape at 2.625 device pixels a CSS pixel,
// touch), played by touch events only, at the places where the game says its buttons are.
// Run by tools/test-web; needs build-web/ and Chromium.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'tools', 'web-test', 'node_modules', 'playwright-core'));
const { framePhone } = require(path.join(root, 'tools', 'web-test', 'phone-frame.js'));
const shots = process.env.BUSWAY_WEB_SHOTS || '';
const screen = { width: 915, height: 412, deviceScaleFactor: 2.625 };

// Software WebGL on a loaded machine may run the game a few frames a second, so waits are
// counted in the game's own seconds; the wall-clock cap only catches a game that has stopped.
const kGameSeconds = 180;
const kWallCap = 20 * 60 * 1000;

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
    // A phone's browser holds sound until a tap; Playwright's default would let it play at once.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=document-user-activation-required'],
  });
}

// Reads the page without a user gesture (Playwright's own evaluate counts as one), so that only
// the test's touches activate it, as on a phone.
async function look(page, expression) {
  const r = await page.cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
const clock = (page) => look(page, 'window.buswayClock && window.buswayClock()');
const query = (page, q) => look(page, `window.buswayQuery(${JSON.stringify(q)})`);

// Polls probe() until it gives something other than null/undefined/false, for at most
// `seconds` of the game's time.
async function until(page, what, probe, seconds = kGameSeconds) {
  const start = await clock(page);
  const wallEnd = Date.now() + kWallCap;
  let last;
  for (;;) {
    const v = await probe();
    if (v !== null && v !== undefined && v !== false) return v;
    const now = await clock(page);
    if (start && now && now.seconds - start.seconds > seconds)
      assert.fail(`${what}: not after ${seconds} s of the game's time (${last})`);
    if (Date.now() > wallEnd) assert.fail(`${what}: not in ${kWallCap / 60000} min; the game's clock ${JSON.stringify(now)}`);
    last = JSON.stringify(now);
    await page.waitForTimeout(150);
  }
}
async function waitFor(page, q, pred, seconds) {
  let v;
  await until(page, `${q} (now ${JSON.stringify(v)})`, async () => pred(v = await query(page, q)), seconds);
  return v;
}
const rectOf = (page, target, seconds) =>
  until(page, `the button ${target}`, () => look(page, `window.buswayButtonRect(${JSON.stringify(target)})`), seconds);
// Lets the game's clock run on by s seconds.
async function played(page, s) {
  const start = (await clock(page)).seconds;
  await until(page, `${s} s played`, async () => (await clock(page)).seconds >= start + s);
}
// Lets the game run n more frames, whatever their length.
async function frames(page, n) {
  const start = (await clock(page)).frames;
  await until(page, `${n} frames`, async () => (await clock(page)).frames >= start + n);
}

// Fingers are CDP touch points: a start or move lists every finger down, an end lifts them all.
class Hand {
  constructor(cdp, page) { this.cdp = cdp; this.page = page; this.down = new Map(); }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 6, radiusY: 6, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(id, p) { this.down.set(id, p); await this.send('touchStart'); }
  async move(id, p) { this.down.set(id, p); await this.send('touchMove'); }
  async liftAll() { this.down.clear(); await this.send('touchEnd'); }
  // A finger rests while the game sees it down, then the game sees it lift.
  async tap(p) {
    await this.press(99, p);
    await frames(this.page, 2);
    await this.liftAll();
    await frames(this.page, 2);
  }
}

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
// Taps the button bound to an operation where the game draws it.
async function tapButton(page, hand, target) {
  const at = centre(await rectOf(page, target));
  await hand.tap(at);
  return at;
}

// The reaction to gravity that the browser reports, in the device's axes, for a phone held up
// before the player (leaning back 40 degrees) and turned like a wheel `turn` degrees to the
// right, with its screen at orientation `angle` (turned that far counter-clockwise).
function heldPhone(angle, turn) {
  const g = 9.81, t = (turn * Math.PI) / 180, lean = (40 * Math.PI) / 180, a = (angle * Math.PI) / 180;
  const sx = -Math.sin(t) * Math.cos(lean) * g, sy = Math.cos(t) * Math.cos(lean) * g, sz = Math.sin(lean) * g;
  return { x: sx * Math.cos(a) + sy * Math.sin(a), y: -sx * Math.sin(a) + sy * Math.cos(a), z: sz };
}

// Every width the loading bar takes, and whether the loading screen is up then.
function watchLoadingBar() {
  window.barSeen = [];
  document.addEventListener('DOMContentLoaded', () => {
    const fill = document.getElementById('fill'), loading = document.getElementById('loading');
    const note = () => window.barSeen.push({ width: parseFloat(fill.style.width) || 0, shown: getComputedStyle(loading).display !== 'none' });
    note();
    new MutationObserver(note).observe(fill, { attributes: true, attributeFilter: ['style'] });
  });
}

test('a phone plays the browser build by touch and keeps the save over a reload', { timeout: 3 * kWallCap }, async () => {
  const server = await serve();
  const browser = await launch();
  const fingers = {};
  try {
    const context = await browser.newContext({ viewport: { width: screen.width, height: screen.height },
      deviceScaleFactor: screen.deviceScaleFactor, isMobile: true, hasTouch: true });
    await context.addInitScript(watchLoadingBar);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    page.cdp = cdp;
    const hand = new Hand(cdp, page);
    const ready = () => until(page, 'the game started', () => look(page, '!!window.buswayReady'));

    await page.goto(server.url);
    await ready();
    await waitFor(page, 'scene', (s) => s === 'MainMenu');

    // The loading screen showed a bar that only filled, to the end, and is gone at the menu.
    const bar = await look(page, "({ seen: window.barSeen, up: getComputedStyle(document.getElementById('loading')).display })");
    assert.ok(bar.seen.length >= 3 && bar.seen.every((b) => b.shown), JSON.stringify(bar.seen));
    assert.ok(bar.seen.every((b, i) => i === 0 || b.width >= bar.seen[i - 1].width), `the bar went back: ${JSON.stringify(bar.seen)}`);
    assert.strictEqual(bar.seen.at(-1).width, 100);
    assert.strictEqual(bar.up, 'none');

    // "Add to home screen": the page links a manifest for a landscape game with an icon that loads.
    const app = await look(page, `(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => {
        const img = new Image();
        img.src = new URL(i.src, link.href).href;
        await img.decode();
        return img.naturalWidth;
      }));
      return { m, icons, start: new URL(m.start_url, link.href).pathname };
    })()`);
    assert.strictEqual(app.m.orientation, 'landscape');
    assert.strictEqual(app.m.name, 'Busway');
    assert.strictEqual(app.start, '/busway.html');
    assert.ok(app.icons.length > 0 && app.icons.every((w) => w > 0), JSON.stringify(app.icons));

    // The canvas fills the screen at the device's pixel density.
    const canvas = await look(page, `(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
    })()`);
    assert.deepStrictEqual([canvas.cw, canvas.ch], [screen.width, screen.height]);
    assert.ok(Math.abs(canvas.w - screen.width * screen.deviceScaleFactor) <= 2 &&
      Math.abs(canvas.h - screen.height * screen.deviceScaleFactor) <= 2, JSON.stringify(canvas));

    // Sound waits for the first tap, as a phone's browser requires.
    const audio = () => look(page, 'window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state');
    assert.strictEqual(await audio(), 'suspended');
    await played(page, 1);  // the notice's fade-in
    await shot(page, 'web-privacy.png');
    fingers.privacy = [await tapButton(page, hand, '@MainMenuManager.AcceptPrivacy')];
    await until(page, 'sound after the first tap', async () => (await audio()) === 'running');
    await waitFor(page, 'save.PrivacyPolicy', (v) => v === 'true');
    await tapButton(page, hand, '@ProfileManager.Save');
    await shot(page, 'web-menu.png');
    fingers.menu = [await tapButton(page, hand, '@MainMenuManager.PlayGame')];
    await tapButton(page, hand, '@MainMenuManager.PlayGameGarage');
    await tapButton(page, hand, '@MainMenuManager.OpenCourtesyMode');
    await tapButton(page, hand, '@CourtesyModeManager.SelectLevel(0)');
    await waitFor(page, 'scene', (s) => s === 'CourtesyModeNew');
    // The bus check starts the engine and hands over the controls; a full-screen ad that comes
    // with the level holds the game until it is closed by its X, as a player would.
    await until(page, 'the controls handed over', async () => {
      if ((await query(page, 'vehicle.control')) === 'true' && (await query(page, 'vehicle.engine')) === 'true') return true;
      if ((await query(page, 'ads.showing')) !== 'none') await tapButton(page, hand, '@AdNetwork.Close');
      return false;
    });
    assert.strictEqual(await query(page, 'ads.showing'), 'none');

    const pos = async () => (await query(page, 'vehicle.position')).split(' ').map(Number);
    const heading = async () => Number(await query(page, 'vehicle.heading'));
    const p0 = await pos();
    const h0 = await heading();

    // Two thumbs at once: the gas pedal on the right and the steering on the left.
    // The driving controls come in once the check is over.
    const gas = centre(await rectOf(page, 'GasBtn'));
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
        await frames(page, 1);
      }
    } else {
      await hand.press(2, centre(await rectOf(page, 'SteerRight')));
    }
    // Hold on until the bus is under way, by the game's own speed.
    await waitFor(page, 'vehicle.speed', (v) => Number(v) > 12);
    await shot(page, 'web-drive.png');
    fingers.drive = [...hand.down.values()];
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

    // Tilt, chosen with the CTRL key: turning the phone right steers right and left steers left,
    // held sideways either way round.
    for (let i = 0; i < 3 && (await query(page, 'active:TiltControlGp')) !== 'true'; ++i)
      await tapButton(page, hand, '@GameHandler.ChangeControlGp');
    assert.strictEqual(await query(page, 'active:TiltControlGp'), 'true');
    // Where the browser asks before it gives motion, the page offers it over the tilt picture.
    if (await look(page, "typeof DeviceMotionEvent.requestPermission === 'function'")) {
      const offer = await until(page, 'the offer to allow tilt steering', () => look(page, `(() => {
        const r = document.getElementById('tilt').getBoundingClientRect();
        return r.width > 0 ? { x: r.x, y: r.y, width: r.width, height: r.height } : null;
      })()`));
      await shot(page, 'web-tilt.png');
      fingers.tilt = [centre(offer)];
      await hand.tap(centre(offer));
      await until(page, 'the offer gone once allowed', () => look(page, "getComputedStyle(document.getElementById('tilt')).display === 'none'"));
    }
    for (const [type, angle] of [['landscapePrimary', 90], ['landscapeSecondary', 270]]) {
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: screen.width, height: screen.height,
        deviceScaleFactor: screen.deviceScaleFactor, mobile: true, screenOrientation: { type, angle } });
      assert.strictEqual(await look(page, 'screen.orientation.angle'), angle);
      for (const [turn, pred] of [[20, (s) => s > 0.3], [-20, (s) => s < -0.3], [0, (s) => Math.abs(s) < 0.1]]) {
        const a = heldPhone(angle, turn);
        await until(page, `steering with the phone at ${angle} degrees turned ${turn}`, async () => {
          await look(page, `window.dispatchEvent(new DeviceMotionEvent('devicemotion',
            { accelerationIncludingGravity: ${JSON.stringify(a)}, interval: 16 }))`);
          return pred(Number(await query(page, 'vehicle.steer')));
        }, 10);
      }
    }

    // What the save says now, then the same after a reload from IndexedDB.
    const keys = ['save.PrivacyPolicy', 'save.profileName', 'save.CompanyName', 'save.playedCount', 'save.currentLevel', 'save.currentMode', 'save.CurrentControlType'];
    const before = {};
    for (const k of keys) before[k] = await query(page, k);
    assert.strictEqual(before['save.CurrentControlType'], 'Gyro');
    await until(page, 'the save written to IndexedDB', () => look(page, '!window.Module.bwSyncing && window.Module.persistedCount > 0'));
    await page.reload();
    await ready();
    await waitFor(page, 'scene', (s) => s === 'MainMenu');
    const after = {};
    for (const k of keys) after[k] = await query(page, k);
    assert.deepStrictEqual(after, before);
    assert.strictEqual(await query(page, 'active:GDPRPanel'), 'false', 'the privacy notice is not asked again');
    await played(page, 2);  // the menu's fade-in
    await shot(page, 'web-reloaded.png');

    // A second tab of the game says so and leaves the save to the first, whether the browser
    // has Web Locks (a secure page) or not (plain http from the LAN).
    for (const locks of [true, false]) {
      const second = await context.newPage();
      if (!locks) await second.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
      await second.goto(server.url);
      await second.waitForFunction(() => /already open/.test(document.getElementById('status').textContent), null, { timeout: kWallCap });
      assert.strictEqual(await second.evaluate(() => window.buswayReady), undefined);
      await second.close();
    }
    await frames(page, 2);
    assert.strictEqual(await query(page, 'scene'), 'MainMenu');
    assert.deepStrictEqual(errors, []);

    if (shots) {
      const framed = [['web-privacy.png', 'phone-privacy.png', fingers.privacy], ['web-menu.png', 'phone-menu.png', fingers.menu],
        ['web-drive.png', 'phone-drive.png', fingers.drive], ['web-tilt.png', 'phone-tilt.png', fingers.tilt],
        ['web-reloaded.png', 'phone-reloaded.png', []]];
      for (const [from, to, f] of framed.filter(([, , f]) => f))
        await framePhone(browser, path.join(shots, from), path.join(shots, to), { ...screen, fingers: f });
    }
  } catch (e) {
    // What the screen showed when it went wrong.
    if (shots) for (const p of browser.contexts().flatMap((c) => c.pages())) await p.screenshot({ path: path.join(shots, 'web-failure.png') }).catch(() => {});
    throw e;
  } finally {
    await browser.close();
    server.proc.kill();
  }
});

async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}
