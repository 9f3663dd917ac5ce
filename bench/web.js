// Figures of the browser build in headless Chromium on software WebGL (SwiftShader):
//   node bench/web.js URL menu [RUNS]     time from opening the page to an interactive main menu
//   node bench/web.js URL fps [SECONDS]   frames a second in the career's chase view
// URL is the page as tools/serve-web prints it. Run by bench/web.sh.
'use strict';
const path = require('node:path');
const { chromium } = require(path.join(__dirname, '..', 'tools', 'web-test', 'node_modules', 'playwright-core'));

const [url, what, arg] = process.argv.slice(2);
const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const desk = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

async function launch() {
  return chromium.launch({
    executablePath: process.env.BUSWAY_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function menu(runs) {
  const browser = await launch();
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const ctx = await browser.newContext(phone);  // a fresh profile: nothing cached, no save
    const page = await ctx.newPage();
    await page.goto(url + '?scene=MainMenu', { waitUntil: 'commit' });
    // Interactive: the menu is up and its first button can be touched.
    const h = await page.waitForFunction(() => window.buswayQuery && window.buswayQuery('scene') === 'MainMenu' &&
      window.buswayButtonRect('@MainMenuManager.AcceptPrivacy') && performance.now(), null, { timeout: 120000, polling: 10 });
    const ms = await h.jsonValue();
    times.push(ms);
    console.log(`run ${i + 1}: ${(ms / 1000).toFixed(2)} s to an interactive main menu`);
    await ctx.close();
  }
  console.log(`median: ${(median(times) / 1000).toFixed(2)} s (phone screen, fresh profile, from the page's start)`);
  await browser.close();
}

async function fps(seconds) {
  const browser = await launch();
  for (const [name, opts] of [['phone 915x412 at DPR 2.625', phone], ['1280x720 at DPR 1', desk]]) {
    const ctx = await browser.newContext(opts);
    const page = await ctx.newPage();
    await page.goto(url + '?scene=CarrerMode');
    await page.waitForFunction(() => window.buswayQuery && window.buswayQuery('scene') === 'CarrerMode' &&
      window.buswayQuery('vehicle.speed') !== 'not available yet', null, { timeout: 300000, polling: 200 });
    await page.waitForTimeout(5000);  // past the first frames' uploads
    const r = await page.evaluate((s) => new Promise((done) => {
      let n = 0;
      const t0 = performance.now();
      const g0 = Number(window.buswayQuery('time'));
      (function tick() {
        n++;
        if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick);
        else done({ frames: n, wall: (performance.now() - t0) / 1000, game: Number(window.buswayQuery('time')) - g0 });
      })();
    }), seconds);
    const px = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    console.log(`${name} (${px[0]}x${px[1]} pixels): ${(r.frames / r.wall).toFixed(1)} fps over ${r.wall.toFixed(1)} s, ` +
      `${(r.frames ? (1000 * r.wall) / r.frames : 0).toFixed(1)} ms a frame, game clock ${(r.game / r.wall).toFixed(2)}x the wall's`);
    await ctx.close();
  }
  await browser.close();
}

(what === 'menu' ? menu(Number(arg) || 5) : fps(Number(arg) || 10)).catch((e) => {
  console.error(e);
  process.exit(1);
});
