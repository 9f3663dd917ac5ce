// Draws a screenshot of the page inside a phone held sideways, for the pictures in docs/:
// a dark bezel with rounded corners, the front camera, the side keys, and the player's
// fingertips where the test's fingers were.
'use strict';
const fs = require('node:fs');

function page(png, width, height, fingers) {
  const dots = fingers.map((f) =>
    `<div class="finger" style="left:${f.x}px;top:${f.y}px"></div>`).join('');
  return `<!doctype html><html><head><style>
  html, body { margin: 0; background: linear-gradient(160deg, #e9eef2, #c9d3da); }
  .stage { padding: 48px 64px; display: inline-block; }
  .phone { position: relative; padding: 16px 34px; border-radius: 54px; background: #15171a;
    box-shadow: 0 0 0 3px #3a3f45, 0 24px 48px #0006; }
  .screen { position: relative; width: ${width}px; height: ${height}px; border-radius: 30px; overflow: hidden; }
  .screen img { width: 100%; height: 100%; display: block; }
  .camera { position: absolute; left: 13px; top: 50%; width: 11px; height: 11px; margin-top: -5px;
    border-radius: 50%; background: #050607; box-shadow: inset 0 0 2px 1px #233; }
  .key { position: absolute; top: -6px; height: 5px; border-radius: 3px 3px 0 0; background: #3a3f45; }
  .finger { position: absolute; width: 58px; height: 58px; margin: -29px 0 0 -29px; border-radius: 50%;
    background: radial-gradient(circle, #ffffffaa 0 35%, #ffffff44 60%, #ffffff00 72%);
    box-shadow: 0 0 0 3px #ffffffcc; }
  </style></head><body><div class="stage"><div class="phone">
  <div class="key" style="left:180px;width:70px"></div><div class="key" style="left:270px;width:110px"></div>
  <div class="camera"></div>
  <div class="screen"><img src="data:image/png;base64,${png.toString('base64')}">${dots}</div>
  </div></div></body></html>`;
}

// shot: a PNG of the page at width x height CSS pixels; fingers: [{x, y}] in the same pixels.
async function framePhone(browser, shot, out, { width = 915, height = 412, fingers = [], scale = 1.25 } = {}) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 700 }, deviceScaleFactor: scale });
  try {
    const p = await context.newPage();
    await p.setContent(page(fs.readFileSync(shot), width, height, fingers));
    await p.locator('.stage').screenshot({ path: out });
  } finally {
    await context.close();
  }
}

module.exports = { framePhone };
