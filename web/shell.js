// The page around the game: loading bar, sound on the first tap, tilt with the browser's
// permission, and writing the data folder back to IndexedDB when the page is hidden.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var progress = { wasm: 0, wasmTotal: 0, data: 0, dataTotal: 0 }, shown = 0;

  // The two downloads learn their sizes at different times, so the sum's share can drop when
  // the second size comes in: the bar only ever moves on.
  function showProgress() {
    var total = progress.wasmTotal + progress.dataTotal;
    if (total <= 0) return;
    var part = Math.min(100, 100 * (progress.wasm + progress.data) / total);
    if (part <= shown) return;
    shown = part;
    fill.style.width = part + '%';
  }

  // The .wasm is fetched here rather than by the loader, so that its bytes move the bar.
  function instantiateWasm(imports, done) {
    fetch('busway.wasm').then(function (res) {
      progress.wasmTotal = Number(res.headers.get('Content-Length')) || 12e6;
      if (!res.body || !res.body.getReader) return res.arrayBuffer();
      var reader = res.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(r.value);
          got += r.value.length;
          progress.wasm = got;
          showProgress();
          return pump();
        });
      }
      return pump();
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (out) {
      done(out.instance, out.module);
    }).catch(function (e) {
      status.textContent = 'The game could not load: ' + e;
    });
    return {};
  }

  window.Module = {
    canvas: canvas,
    instantiateWasm: instantiateWasm,
    // The loader reports the data package as "Downloading data... (got/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.data = Number(m[1]);
        progress.dataTotal = Number(m[2]);
        showProgress();
      }
    },
    onGameStarted: function () {
      loading.style.display = 'none';
      window.buswayReady = performance.now();
    },
    onAlreadyOpen: function () {
      fill.parentNode.style.display = 'none';
      status.textContent = 'The game is already open in another tab or window.';
    },
    onGameEnded: function () {
      loading.style.display = 'flex';
      status.textContent = 'The game has ended. Reload the page to play again.';
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); }
  };

  // Browsers start sound only after a gesture; a finished tap (touchend) is one.
  function resumeAudio() {
    var ctx = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  // Tilt: in g across the screen as it is turned, the way the game reads an accelerometer.
  // The browser gives the device's axes; the orientation angle is how far the phone is turned
  // counter-clockwise from upright, so the screen's axes are the device's turned back by it.
  function onMotion(e) {
    var a = e.accelerationIncludingGravity;
    if (!a || a.x === null || !window.Module.calledRun) return;
    var angle = ((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI / 180;
    var c = Math.cos(angle), s = Math.sin(angle), g = 9.81;
    var x = -(a.x * c - a.y * s) / g, y = -(a.x * s + a.y * c) / g, z = -a.z / g;
    window.Module._busway_tilt(x, y, z);
  }
  var tilt = document.getElementById('tilt'), listening = false, refused = false;
  function listen() {
    if (listening) return;
    window.addEventListener('devicemotion', onMotion);
    listening = true;
  }
  if (typeof DeviceMotionEvent !== 'undefined') {
    if (typeof DeviceMotionEvent.requestPermission !== 'function') {
      listen();
    } else {
      // The browser asks the player first, and only from a tap: the offer stands over the tilt
      // steering's picture for as long as the player has that steering chosen.
      setInterval(function () {
        var wanted = !listening && !refused && window.buswayQuery('active:TiltControlGp') === 'true';
        tilt.style.display = wanted ? 'block' : 'none';
      }, 500);
      tilt.addEventListener('click', function () {
        DeviceMotionEvent.requestPermission().then(function (state) {
          if (state === 'granted') listen();
          else refused = true;
          tilt.style.display = 'none';
        }).catch(function () {
          refused = true;
          tilt.style.display = 'none';
        });
      });
    }
  }

  // A page may be closed without warning once hidden: write what changed now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && window.Module.calledRun)
      FS.syncfs(false, function () {});
  });

  // Where the button a script would press is, in CSS pixels: {x, y, width, height} or null.
  // target: "@Class.Method(arg)" for the button bound to that operation, or an object's name.
  window.buswayButtonRect = function (target) {
    if (!window.buswayReady) return null;  // the game has not started yet
    var M = window.Module, out = M._malloc(16);
    try {
      if (!M.ccall('busway_button_rect', 'number', ['string', 'number'], [target, out])) return null;
      var f = new Float32Array(M.HEAPF32.buffer, out, 4);
      return { x: f[0], y: f[1], width: f[2], height: f[3] };
    } finally {
      M._free(out);
    }
  };
  // The game's clock: frames run and seconds played, or null before it starts.
  window.buswayClock = function () {
    if (!window.buswayReady) return null;
    return { frames: window.Module._busway_frames(), seconds: window.Module._busway_seconds() };
  };
  window.buswayQuery = function (q) {
    if (!window.buswayReady) return '';
    return window.Module.ccall('busway_query', 'string', ['string'], [q]);
  };
})();
