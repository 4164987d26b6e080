// The page around the game: it loads the game and its text files with a progress bar, lays the canvas
// out, draws the game's display lists, plays its sounds, keeps its stores and feeds it the browser's
// events. The game's calls arrive through browser_library.js as Module.page.
(function () {
  'use strict';

  var CANVAS_W = 800, CANVAS_H = 485;
  // Twice the design size at most, as the desktop window draws; the browser scales beyond that.
  var MAX_W = 1600, MAX_H = 970;
  // One stack for the five languages from the fonts the systems already have: Latin and Cyrillic
  // first, then simplified and traditional Chinese.
  var LATIN = '"Noto Sans", "Segoe UI", Roboto, "Helvetica Neue", Arial, "DejaVu Sans"';
  var SIMPLIFIED = '"Noto Sans CJK SC", "Source Han Sans SC", "PingFang SC", "Hiragino Sans GB", "Microsoft YaHei"';
  var TRADITIONAL = '"Noto Sans CJK TC", "Source Han Sans TC", "PingFang TC", "Microsoft JhengHei"';
  var FALLBACK = '"WenQuanYi Micro Hei", "Droid Sans Fallback", sans-serif';
  var traditionalFirst = /^zh-(hant|tw|hk|mo)/i.test(navigator.language || '');
  var FONTS = [LATIN, traditionalFirst ? TRADITIONAL : SIMPLIFIED, traditionalFirst ? SIMPLIFIED : TRADITIONAL,
    FALLBACK].join(', ');
  // A list whose pictures are still loading waits this long behind the last full frame.
  var PICTURE_WAIT_MS = 400;
  // A player who stays on the title gets the rest of the site kept after this long.
  var FILL_AFTER_MS = 60000;
  // Less room than this, for storage the browser may drop, is a private window's memory or a device so
  // full that the browser soon clears the site. (Chromium's private windows show the quota of any other.)
  var SMALL_QUOTA = 120 * 1048576;
  var LONGEST_WAIT_MS = 1000;
  var SLOW_FRAME_MS = 16;

  var canvas = document.getElementById('game');
  var ctx = canvas.getContext('2d');
  var measureCtx = document.createElement('canvas').getContext('2d');
  var barBox = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var note = document.getElementById('note');
  var turn = document.getElementById('turn');
  var safe = document.getElementById('safe');

  var files = new Set();
  var texts = new Map();
  var letterbox = true;
  var sx = 1, sy = 1;
  var lowQuality = false;
  var started = false, exited = false;
  var phone = false;

  // The page's own few words, in the game's five languages.
  var WORDS = {
    en: {turn: 'Turn your phone sideways to play.'},
    'zh-CN': {turn: '请把手机横过来玩。'},
    'zh-TW': {turn: '請把手機橫過來玩。'},
    ru: {turn: 'Поверните телефон горизонтально, чтобы играть.'},
    it: {turn: 'Ruota il telefono in orizzontale per giocare.'},
  };

  // The language the page's query names, else the browser's, as the game picks its own.
  function pageWords(search) {
    var named = search.match(/[?&]lang=([^&]*)/);
    var tag = (named ? decodeURIComponent(named[1]) : navigator.language || 'en').replace(/_/g, '-');
    var lang = tag.split('-')[0].toLowerCase();
    if (lang === 'zh') {
      var traditional = /-hant\b/i.test(tag) || (!/-hans\b/i.test(tag) && /-(tw|hk|mo)\b/i.test(tag));
      return WORDS[traditional ? 'zh-TW' : 'zh-CN'];
    }
    return WORDS[lang] || WORDS.en;
  }
  var words = pageWords(location.search);
  turn.querySelector('p').textContent = words.turn;

  // The device the game plays as: the query's when it names one, else the browser's own kind.
  function deviceKind(userAgent, touchPoints) {
    if (/\biPad\b/.test(userAgent)) return 'ipad';
    // An iPad asks for desktop pages by default and calls itself a Mac, but a Mac has no touch screen.
    if (/\bMacintosh\b/.test(userAgent) && touchPoints > 1) return 'ipad';
    if (/\biPhone\b|\biPod\b/.test(userAgent)) return 'iphone';
    if (/\bAndroid\b/.test(userAgent)) return 'android';
    return 'desktop';
  }

  // The kind the query names (its last known one, as the game reads it), or null.
  function namedKind(search) {
    var kinds = search.match(/[?&]device=(desktop|android|iphone|ipad)(?=&|$)/g);
    return kinds ? kinds[kinds.length - 1].replace(/^.device=/, '') : null;
  }

  function queryWithDevice(search) {
    if (namedKind(search)) return search;
    var kind = deviceKind(navigator.userAgent || '', navigator.maxTouchPoints || 0);
    return (search ? search + '&' : '?') + 'device=' + kind;
  }

  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
    barBox.hidden = true;
  }

  // The bar only grows: the service worker's keeping of the site filled part of it before this script ran.
  function progress(fraction) {
    var percent = Math.round(Math.min(1, fraction) * 100);
    if (percent > (parseFloat(bar.style.width) || 0)) bar.style.width = percent + '%';
  }

  // Pictures: loaded by the browser, held at their drawn size only around the current scene.

  var pictures = new Map();  // path or added name -> {img, state, added, rasters: Map}
  var wanted = new Set();
  var pendingList = null, pendingSince = 0;
  // Whether the newest frame still waits for pictures: a screenshot of the canvas is whole only once
  // it does not.
  window.pellimoreFrameWaiting = function () { return !!pendingList; };
  var shownList = null;
  var firstFrameDrawn = false;

  function pictureEntry(path) {
    var entry = pictures.get(path);
    if (entry) return entry;
    entry = {img: new Image(), state: 'loading', added: false, rasters: new Map()};
    pictures.set(path, entry);
    entry.img.decoding = 'async';
    entry.img.onload = function () {
      entry.state = 'ready';
      pictureSettled();
      rasteriseAhead(path, entry);
    };
    entry.img.onerror = function () {
      entry.state = 'failed';
      page.log('Error Log:\tcannot load the picture ' + path + ' ');
      pictureSettled();
    };
    entry.img.src = 'assets/' + path;
    return entry;
  }

  // Canvas size a picture was last drawn at, so that it can be rasterised ahead of its next scene.
  var drawnSizes = new Map();
  var ahead = [];

  // A picture loaded ahead of its scene is rasterised in a task of its own, at the size it was drawn
  // before or, for a picture made for the whole canvas (the rooms' views), at the canvas's size.
  function rasteriseAhead(path, entry) {
    var size = drawnSizes.get(path);
    if (!size && entry.img.naturalWidth === CANVAS_W && entry.img.naturalHeight === CANVAS_H) size = [CANVAS_W, CANVAS_H];
    if (!size) return;
    ahead.push([path, entry, size]);
    if (ahead.length === 1) setTimeout(nextAhead, 0);
  }

  function nextAhead() {
    var job = ahead.shift();
    if (!job) return;
    if (pictures.get(job[0]) === job[1] && job[1].state === 'ready') {
      var w = Math.max(1, Math.round(job[2][0] * sx)), h = Math.max(1, Math.round(job[2][1] * sy));
      raster(job[1], w, h, 0xFFFFFF, new Set());
    }
    if (ahead.length) setTimeout(nextAhead, 0);
  }

  // A canvas's pixels are outside the script's heap, which may not be collected for a long time
  // while the game's own heap stays small: they are given back at once.
  function dropRaster(entry, key) {
    var r = entry.rasters.get(key);
    r.width = 0;
    r.height = 0;
    entry.rasters.delete(key);
  }

  function dropPicture(path, entry) {
    entry.rasters.forEach(function (r, key) { dropRaster(entry, key); });
    entry.img.onload = entry.img.onerror = null;
    entry.img.removeAttribute('src');
    pictures.delete(path);
  }

  function pictureSettled() {
    if (pendingList) requestRedraw();
  }

  function colour(rgba, alpha) {
    var r = (rgba >>> 24) & 255, g = (rgba >>> 16) & 255, b = (rgba >>> 8) & 255;
    return 'rgba(' + r + ',' + g + ',' + b + ',' + alpha + ')';
  }

  // The picture rasterised at w x h pixels (tinted for a pressed button), made once and kept.
  function raster(entry, w, h, tint, used) {
    var key = w + 'x' + h + ':' + tint;
    used.add(key);
    var r = entry.rasters.get(key);
    if (r) return r;
    r = document.createElement('canvas');
    r.width = w;
    r.height = h;
    var c = r.getContext('2d');
    c.drawImage(entry.img, 0, 0, w, h);
    if (tint !== 0xFFFFFF) {
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = colour((tint << 8) | 255, 1);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(entry.img, 0, 0, w, h);
    }
    entry.rasters.set(key, r);
    ++rasterised;
    return r;
  }

  function listReady(items) {
    for (var i = 0; i < items.length; i++) {
      var it = items[i];
      if (it[0] !== 0 || it[6] <= 0) continue;
      var entry = pictures.get(it[1]) || pictureEntry(it[1]);
      if (entry.state === 'loading') return false;
    }
    return true;
  }

  var rasterised = 0;

  function drawItems(items) {
    var start = performance.now();
    rasterised = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.imageSmoothingEnabled = !lowQuality;
    var usedRasters = new Map();
    for (var i = 0; i < items.length; i++) {
      var it = items[i];
      var kind = it[0], x = it[2], y = it[3], w = it[4], h = it[5];
      var alpha = Math.min(it[6], 1) * ((it[7] & 255) / 255);
      if (alpha <= 0 || w <= 0) continue;
      if (kind === 0) {
        var entry = pictures.get(it[1]);
        if (!entry || entry.state !== 'ready') continue;
        var pw = Math.max(1, Math.round(w * sx)), ph = Math.max(1, Math.round(h * sy));
        drawnSizes.set(it[1], [w, h]);
        if (!usedRasters.has(entry)) usedRasters.set(entry, new Set());
        var r = raster(entry, pw, ph, it[7] >>> 8, usedRasters.get(entry));
        ctx.globalAlpha = alpha;
        ctx.drawImage(r, Math.round(x * sx), Math.round(y * sy));
      } else if (kind === 2) {
        // Edges are rounded, not sizes, so that fills side by side meet without a seam.
        var x0 = Math.round(x * sx), y0 = Math.round(y * sy);
        var x1 = Math.round((x + w) * sx), y1 = Math.round((y + h) * sy);
        ctx.globalAlpha = 1;
        ctx.fillStyle = colour(it[7], alpha);
        ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      } else if (kind === 1 && it[1] && it[8] > 0) {
        var px = Math.max(1, Math.round(it[8] * Math.min(sx, sy)));
        ctx.globalAlpha = 1;
        ctx.font = (it[10] ? 'bold ' : '') + px + 'px ' + FONTS;
        ctx.fillStyle = colour(it[7], alpha);
        var left = x * sx;
        ctx.textAlign = it[9] === 1 ? 'center' : it[9] === 2 ? 'right' : 'left';
        var tx = it[9] === 1 ? left + w * sx / 2 : it[9] === 2 ? left + w * sx : left;
        var cy = (y + h / 2) * sy;
        // The font's whole line box is centred, as the window centres its rendered line.
        ctx.textBaseline = 'alphabetic';
        var m = ctx.measureText(it[1]);
        if (m.fontBoundingBoxAscent !== undefined) {
          ctx.fillText(it[1], tx, cy + (m.fontBoundingBoxAscent - m.fontBoundingBoxDescent) / 2);
        } else {
          ctx.textBaseline = 'middle';
          ctx.fillText(it[1], tx, cy);
        }
      }
    }
    ctx.globalAlpha = 1;
    // A picture on screen is held at the size it is drawn now; the others keep what was made ahead
    // until they leave the scenes around the current one.
    usedRasters.forEach(function (used, entry) {
      entry.rasters.forEach(function (r, key) {
        if (!used.has(key)) dropRaster(entry, key);
      });
    });
    var ms = performance.now() - start;
    if (ms > SLOW_FRAME_MS && firstFrameDrawn) {
      page.log('Traced Log:\tslow frame: ' + Math.round(ms) + ' ms, ' + rasterised + ' pictures rasterised ');
    }
  }

  // Draws the newest list once its pictures are in (or after a short wait, without the missing ones).
  function redraw() {
    if (!pendingList) return;
    var ready = listReady(pendingList);
    if (!ready && performance.now() - pendingSince < PICTURE_WAIT_MS) {
      setTimeout(requestRedraw, PICTURE_WAIT_MS);
      return;
    }
    drawItems(pendingList);
    shownList = pendingList;
    pendingList = ready ? null : pendingList;
    if (ready && !firstFrameDrawn) {
      firstFrameDrawn = true;
      barBox.hidden = true;
      canvas.style.visibility = 'visible';
    }
    if (ready && roomReached) fillCache('the first room is in');
  }

  var redrawRequested = false;
  function requestRedraw() {
    if (redrawRequested) return;
    redrawRequested = true;
    requestAnimationFrame(function () {
      redrawRequested = false;
      redraw();
    });
  }

  // Sounds: Web Audio, started by the first tap.

  var canOgg = (function () {
    try { return new Audio().canPlayType('audio/ogg; codecs="vorbis"') !== ''; } catch (e) { return false; }
  })();

  var sounds = {
    buffers: new Map(),  // id -> AudioBuffer
    groups: new Map(),   // id -> 0 music, 1 effects
    volumes: [1, 1],     // music, effects
    master: 1,
    audio: null,
    gains: null,
    playing: [],
    // Loops asked before the audio could start or before their sound was decoded.
    waiting: [],

    load: function (token, id, path) {
      // Every browser decodes MP3; Ogg Vorbis, which loops without a gap, where the browser can.
      var url = 'assets/' + (canOgg ? path : path.replace(/\.ogg$/, '.mp3'));
      var decoder = new (window.OfflineAudioContext || window.webkitOfflineAudioContext)(1, 1, 44100);
      var self = this;
      var answered = false;
      function answer(ok) {
        if (answered) return;
        answered = true;
        if (!ok) page.log('Error Log:\tcannot decode the sound ' + url + ' ');
        Module._pm_sound_loaded(token, ok ? 1 : 0);
        if (ok) self.startWaiting();
        page.reschedule();
      }
      fetch(url).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        var p = decoder.decodeAudioData(bytes, function (buffer) {
          self.buffers.set(id, buffer);
          answer(true);
        }, function () { answer(false); });
        if (p && p.catch) p.catch(function () { answer(false); });
      }).catch(function () { answer(false); });
    },

    // Called on every press, release and key: a touch grants the page its gesture only on release.
    unlock: function () {
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      if (this.audio) {
        if (this.audio.state === 'suspended') this.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.audio = new Context();
      var master = this.audio.createGain();
      master.connect(this.audio.destination);
      this.gains = [this.audio.createGain(), this.audio.createGain(), master];
      this.gains[0].connect(master);
      this.gains[1].connect(master);
      this.applyVolumes();
      this.startWaiting();
    },

    applyVolumes: function () {
      if (!this.gains) return;
      this.gains[0].gain.value = this.volumes[0];
      this.gains[1].gain.value = this.volumes[1];
      this.gains[2].gain.value = this.master;
    },

    startWaiting: function () {
      if (!this.audio) return;
      var still = [];
      var self = this;
      this.waiting.forEach(function (w) {
        if (self.buffers.has(w.id)) self.start(w.id, w.repeats); else still.push(w);
      });
      this.waiting = still;
    },

    start: function (id, repeats) {
      var buffer = this.buffers.get(id);
      var source = this.audio.createBufferSource();
      source.buffer = buffer;
      var group = this.groups.get(id) === 0 ? 0 : 1;
      source.connect(this.gains[group]);
      var self = this;
      var playback = {source: source};
      if (repeats >= 9999) {
        source.loop = true;
      } else if (repeats > 0) {
        source.onended = function () {
          var i = self.playing.indexOf(playback);
          if (i >= 0) self.playing.splice(i, 1);
          if (playback.stopped) return;
          self.start(id, repeats - 1);
        };
      }
      if (!source.onended) {
        source.onended = function () {
          var i = self.playing.indexOf(playback);
          if (i >= 0) self.playing.splice(i, 1);
        };
      }
      this.playing.push(playback);
      source.start();
    },

    play: function (id, repeats) {
      if (!this.audio || !this.buffers.has(id)) {
        // An effect heard late is wrong; a loop is still wanted when it can start.
        // The same loop asked twice before it could start is still one loop.
        if (repeats > 0 && !this.waiting.some(function (w) { return w.id === id; })) {
          this.waiting.push({id: id, repeats: repeats});
        }
        return;
      }
      this.start(id, repeats);
    },

    stopAll: function () {
      this.waiting = [];
      this.playing.forEach(function (p) {
        p.stopped = true;
        try { p.source.stop(); } catch (e) { /* already ended */ }
      });
      this.playing = [];
    },

    setVolume: function (group, volume) {
      if (group < 0) this.master = volume; else this.volumes[group] = volume;
      this.applyVolumes();
    },

    setGroup: function (id, group) { this.groups.set(id, group); },

    pause: function (hidden) {
      if (!this.audio) return;
      if (hidden) this.audio.suspend(); else this.audio.resume();
    },
  };

  // The page's services for the game.

  var wakeLock = null;
  var fullScreenWish = null;
  var scheduled = null;
  var frameRequested = false;

  var page = {
    sounds: sounds,

    assetText: function (path) { return texts.has(path) ? texts.get(path) : null; },
    assetExists: function (path) { return files.has(path); },
    log: function (line) {
      if (line.indexOf('Error Log:') === 0) console.warn(line); else console.log(line);
    },

    draw: function (items) {
      pendingList = items;
      pendingSince = performance.now();
      redraw();
    },

    preload: function (paths) {
      wanted = new Set(paths);
      var drawn = shownList || [];
      drawn.forEach(function (it) { if (it[0] === 0) wanted.add(it[1]); });
      if (pendingList) pendingList.forEach(function (it) { if (it[0] === 0) wanted.add(it[1]); });
      pictures.forEach(function (entry, path) {
        if (!entry.added && !wanted.has(path)) dropPicture(path, entry);
      });
      wanted.forEach(function (path) { pictureEntry(path); });
    },

    setLowQuality: function (low) { lowQuality = low; },

    // The player entered a room: once its pictures are drawn, the rest of the site may come.
    roomReached: function () {
      roomReached = true;
      // The room may be drawn whole already, with nothing left to draw after it.
      if (shownList && !pendingList) fillCache('the first room is in');
    },

    addPicture: function (token, name, bytes) {
      var url = URL.createObjectURL(new Blob([bytes]));
      var img = new Image();
      function answer(ok) {
        URL.revokeObjectURL(url);
        if (ok) pictures.set(name, {img: img, state: 'ready', added: true, rasters: new Map()});
        Module._pm_picture_added(token, ok ? 1 : 0);
        page.reschedule();
      }
      img.onload = function () { answer(img.naturalWidth > 0); };
      img.onerror = function () { answer(false); };
      img.src = url;
    },

    measureText: function (text, size, bold) {
      // Measured large and scaled down, so that small sizes keep their fractions.
      measureCtx.font = (bold ? 'bold ' : '') + (size * 4) + 'px ' + FONTS;
      return measureCtx.measureText(text).width / 4;
    },

    // The browser switches a moment later: until then the game is told the state it asked for.
    setFullScreen: function (on) {
      var root = document.documentElement;
      var settled = function () { fullScreenWish = null; };
      if (on && !document.fullscreenElement && root.requestFullscreen) {
        fullScreenWish = true;
        root.requestFullscreen().then(function () {
          settled();
          // Only in full screen may a page hold the screen's orientation, and only some browsers let it.
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
        }, settled);
      } else if (!on && document.fullscreenElement && document.exitFullscreen) {
        fullScreenWish = false;
        document.exitFullscreen().then(settled, settled);
      }
    },
    fullScreen: function () { return fullScreenWish !== null ? fullScreenWish : !!document.fullscreenElement; },

    requestFrame: function () {
      if (frameRequested || exited) return;
      frameRequested = true;
      requestAnimationFrame(function () {
        frameRequested = false;
        Module._pm_frame();
        page.reschedule();
      });
    },

    // Runs what is due now and sets the one timer for what is due next.
    reschedule: function () {
      if (!started || exited) return;
      if (scheduled !== null) clearTimeout(scheduled);
      scheduled = null;
      var wait = Module._pm_step();
      if (wait < 0) return;
      scheduled = setTimeout(function () {
        scheduled = null;
        page.reschedule();
      }, Math.min(wait, LONGEST_WAIT_MS));
    },

    storeGet: function (key) {
      try { return window.localStorage.getItem(key); } catch (e) { return null; }
    },
    storeSet: function (key, value) {
      try {
        window.localStorage.setItem(key, value);
        return true;
      } catch (e) {
        return false;
      }
    },
    storeRemove: function (key) {
      try { window.localStorage.removeItem(key); } catch (e) { /* nothing kept */ }
    },

    // GET of `url`; done(outcome 0 complete / 2 failed, status, bytes, why) exactly once.
    fetch: function (url, timeoutMs, maxBytes, done) {
      var control = new AbortController();
      var timedOut = false, answered = false;
      var timer = setTimeout(function () { timedOut = true; control.abort(); }, timeoutMs);
      function answer(outcome, status, bytes, why) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        done(outcome, status, bytes, why);
      }
      var over = 'reply over ' + maxBytes + ' bytes';
      window.fetch(url, {signal: control.signal, credentials: 'omit', cache: 'no-store'}).then(function (r) {
        if (!r.ok) {
          control.abort();
          return answer(2, r.status, null, 'HTTP ' + r.status);
        }
        var length = Number(r.headers.get('content-length'));
        if (length > maxBytes) {
          control.abort();
          return answer(2, r.status, null, over);
        }
        var reader = r.body.getReader();
        var chunks = [], total = 0;
        function more() {
          return reader.read().then(function (part) {
            if (part.done) {
              var bytes = new Uint8Array(total), at = 0;
              chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
              return answer(0, r.status, bytes, '');
            }
            total += part.value.length;
            if (total > maxBytes) {
              control.abort();
              return answer(2, r.status, null, over);
            }
            chunks.push(part.value);
            return more();
          });
        }
        return more();
      }).catch(function (e) {
        answer(2, 0, null, timedOut ? 'time-out after ' + timeoutMs + ' ms' : String((e && e.message) || e));
      });
    },

    openUrl: function (url) {
      var w = window.open(url, '_blank');
      if (!w) return false;
      w.opener = null;
      return true;
    },

    copyText: function (text) {
      function fallback() {
        var area = document.createElement('textarea');
        area.value = text;
        document.body.appendChild(area);
        area.select();
        try { document.execCommand('copy'); } catch (e) { /* nothing copied */ }
        area.remove();
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(fallback);
      } else {
        fallback();
      }
    },

    shareText: function (text) {
      if (!navigator.share) return false;
      navigator.share({text: text}).catch(function () { /* the player closed the sheet */ });
      return true;
    },

    keepAwake: function (on) {
      if (on && !wakeLock && navigator.wakeLock) {
        navigator.wakeLock.request('screen').then(function (l) { wakeLock = l; }).catch(function () {});
      } else if (!on && wakeLock) {
        wakeLock.release();
        wakeLock = null;
      }
    },

    // The game has ended (the quit dialog, the back key): the page leaves as an app would close.
    exit: function () {
      exited = true;
      sounds.stopAll();
      if (scheduled !== null) clearTimeout(scheduled);
      canvas.style.visibility = 'hidden';
      showNote('The game has ended. Reload the page to play again.');
      history.go(inBackKey ? -1 : -2);
    },
  };

  // Layout: the canvas letterboxed (desktop) or stretched (the phone devices) over the page.

  function insets() {
    var st = getComputedStyle(safe);
    return [st.paddingTop, st.paddingRight, st.paddingBottom, st.paddingLeft].map(function (v) {
      return parseFloat(v) || 0;
    });
  }

  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    // A phone held upright shows the panel that asks to turn it instead of a squeezed game.
    turn.hidden = !(phone && vh > vw);
    // The canvas stays clear of notches and rounded corners.
    var inset = insets();
    var left = inset[3], top = inset[0];
    var aw = Math.max(1, vw - inset[1] - inset[3]), ah = Math.max(1, vh - inset[0] - inset[2]);
    var cssW = aw, cssH = ah;
    if (letterbox) {
      var scale = Math.min(aw / CANVAS_W, ah / CANVAS_H);
      cssW = Math.max(1, Math.floor(CANVAS_W * scale));
      cssH = Math.max(1, Math.floor(CANVAS_H * scale));
    }
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = Math.floor(left + (aw - cssW) / 2) + 'px';
    canvas.style.top = Math.floor(top + (ah - cssH) / 2) + 'px';
    var dpr = window.devicePixelRatio || 1;
    var fit = Math.min(1, MAX_W / (cssW * dpr), MAX_H / (cssH * dpr));
    canvas.width = Math.max(1, Math.round(cssW * dpr * fit));
    canvas.height = Math.max(1, Math.round(cssH * dpr * fit));
    if (canvas.width / CANVAS_W !== sx || canvas.height / CANVAS_H !== sy) {
      pictures.forEach(function (entry) {
        entry.rasters.forEach(function (r, key) { dropRaster(entry, key); });
      });
    }
    sx = canvas.width / CANVAS_W;
    sy = canvas.height / CANVAS_H;
    if (started) {
      Module._pm_resize(Math.round(aw * dpr), Math.round(ah * dpr));
      if (shownList && !pendingList) pendingList = shownList;
      requestRedraw();
    }
  }

  // Input, handled synchronously inside the browser's handler.

  var activePointer = null;

  // The canvas point under the event; null on a letterbox bar, where a press hits nothing.
  function canvasPoint(e, clamp) {
    var r = canvas.getBoundingClientRect();
    var x = (e.clientX - r.left) / r.width * CANVAS_W;
    var y = (e.clientY - r.top) / r.height * CANVAS_H;
    if (!clamp && (x < 0 || y < 0 || x >= CANVAS_W || y >= CANVAS_H)) return null;
    return {x: x, y: y};
  }

  function afterInput() {
    page.reschedule();
  }

  function onPointerDown(e) {
    if (!started || exited) return;
    sounds.unlock();
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    // One pointer at a time, as the game's taps expect.
    if (activePointer !== null) return;
    var p = canvasPoint(e, false);
    if (!p) return;
    activePointer = e.pointerId;
    e.preventDefault();
    // The release still comes here when it happens outside the page's window.
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* a pointer the browser cannot capture */ }
    Module._pm_pointer(0, p.x, p.y);
    afterInput();
  }

  function onPointerMove(e) {
    if (e.pointerId !== activePointer) return;
    var p = canvasPoint(e, true);
    Module._pm_pointer(1, p.x, p.y);
    afterInput();
  }

  function onPointerUp(e) {
    if (started && !exited) sounds.unlock();
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    var p = canvasPoint(e, false);
    if (p) Module._pm_pointer(2, p.x, p.y); else Module._pm_pointer(3, 0, 0);
    afterInput();
  }

  function onPointerCancel(e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    Module._pm_pointer(3, 0, 0);
    afterInput();
  }

  // Keyboard play's keys in the game's order: Tab, Shift+Tab, Enter, Left, Right, Escape, reveal, unreveal.
  var CONTROL = {Tab: 0, Enter: 2, NumpadEnter: 2, ArrowLeft: 3, ArrowRight: 4, Escape: 5, Space: 6};
  var DEVICE = {Backspace: 0, F1: 1, Home: 2};

  function onKeyDown(e) {
    if (!started || exited) return;
    sounds.unlock();
    var code = e.code;
    var handled = true;
    if (e.repeat) {
      handled = code in CONTROL || code in DEVICE || code === 'F11';
    } else if (code === 'F11') {
      page.setFullScreen(!document.fullscreenElement);
    } else if (code === 'KeyH' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      Module._pm_hint();
    } else if (code in CONTROL && !e.ctrlKey && !e.altKey && !e.metaKey) {
      Module._pm_control(code === 'Tab' && e.shiftKey ? 1 : CONTROL[code]);
    } else if (code in DEVICE && !e.ctrlKey && !e.altKey && !e.metaKey) {
      Module._pm_device_key(DEVICE[code]);
    } else {
      handled = false;
    }
    if (handled) {
      e.preventDefault();
      afterInput();
    }
  }

  function onKeyUp(e) {
    if (started && !exited) sounds.unlock();
    if (started && !exited && e.code === 'Space') {
      Module._pm_control(7);
      afterInput();
    }
  }

  // The browser's back button is the device's back key: the page keeps one entry of its own above
  // the one it was opened on, and gives it back only when the game lets the key leave.
  var inBackKey = false;
  function onPopState() {
    if (!started || exited) return;
    inBackKey = true;
    Module._pm_device_key(0);
    inBackKey = false;
    if (!exited) history.pushState({pellimore: true}, '');
    afterInput();
  }

  function listen() {
    document.addEventListener('pointerdown', onPointerDown);
    document.addEventListener('pointermove', onPointerMove);
    document.addEventListener('pointerup', onPointerUp);
    document.addEventListener('pointercancel', onPointerCancel);
    // A long press on a phone would open the browser's own menu over the game.
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Nor may it select text, zoom by a double tap or, on iOS, by a pinch.
    document.addEventListener('selectstart', function (e) { e.preventDefault(); });
    document.addEventListener('dblclick', function (e) { e.preventDefault(); });
    document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', function () {
      if (started && !exited) {
        Module._pm_control(7);
        afterInput();
      }
    });
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    document.addEventListener('visibilitychange', function () {
      if (!started || exited) return;
      Module._pm_visibility(document.hidden ? 0 : 1);
      // A hidden page is an app in the background: its sound pauses, as a phone's would.
      sounds.pause(document.hidden);
      afterInput();
    });
    window.addEventListener('popstate', onPopState);
  }

  // The stores: the browser is asked to keep them. Where it will not keep them past this visit (a
  // private window, storage refused or unavailable), the game says so once, as it does when a write
  // fails.
  function keepStores() {
    storageTrouble().then(function (why) {
      if (!why) return;
      page.log('Error Log:\t' + why + ': progress will not be kept ');
      if (started && !exited) {
        Module._pm_stores_refused();
        afterInput();
      }
    });
  }

  // Why the stores will not outlive this visit, or null when nothing says so.
  function storageTrouble() {
    var probe = 'pellimore-probe';
    try {
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
    } catch (e) {
      return Promise.resolve('the browser refuses to store anything (' + ((e && e.name) || e) + ')');
    }
    // A private window of some browsers has no database at all.
    var database = new Promise(function (resolve) {
      var request;
      try {
        request = window.indexedDB.open(probe);
      } catch (e) {
        return resolve('the browser opens no database (' + ((e && e.name) || e) + ')');
      }
      request.onsuccess = function () {
        request.result.close();
        window.indexedDB.deleteDatabase(probe);
        resolve(null);
      };
      request.onerror = function () {
        resolve('the browser opens no database (' + ((request.error && request.error.name) || 'error') + ')');
      };
    });
    // Storage the browser may drop, in a space too small to be a device's disk: a private window's
    // memory, or a device so full that the browser soon clears the site.
    var space = !navigator.storage || !navigator.storage.persist || !navigator.storage.estimate ? Promise.resolve(null)
      : Promise.all([navigator.storage.persist(), navigator.storage.estimate()]).then(function (answers) {
        page.log('Traced Log:\tpersistent storage ' + (answers[0] ? 'granted' : 'not granted') + ', quota ' +
          Math.round((answers[1].quota || 0) / 1048576) + ' MB ');
        if (answers[0] || !(answers[1].quota < SMALL_QUOTA)) return null;
        return 'persistent storage was refused and the browser gives the site ' +
          Math.round(answers[1].quota / 1048576) + ' MB';
      }, function () { return null; });
    return Promise.all([database, space]).then(function (whys) { return whys[0] || whys[1]; });
  }

  // The site's service worker (index.html hands the page to it before this script loads).
  var worker = navigator.serviceWorker;
  if (worker) {
    worker.addEventListener('message', function (e) {
      var data = e.data || {};
      if (data.filled !== undefined) {
        page.log('Traced Log:\tthe site is kept whole for offline play (' + data.filled + ' of ' + data.of + ' files) ');
      }
    });
  }

  // Once the player is in the first room with its pictures, the worker keeps the rest of the site
  // in the background, in the forms this browser uses, for a second visit with no network.
  var roomReached = false, fillAsked = false;
  function fillCache(why) {
    if (fillAsked || !worker || !worker.controller) return;
    fillAsked = true;
    page.log('Traced Log:\t' + why + ': the rest of the site is kept in the background ');
    var skip = [canOgg ? '.mp3' : '.ogg'];
    if (packed) skip.push('pellimore.wasm', '.json'); else skip.push('.gz');
    worker.controller.postMessage({fill: true, skip: skip});
  }

  // Loading: the game and its text files first, behind the progress bar.

  // The packed forms of the binary and the text files, unpacked here, are a fraction of the bytes.
  var packed = typeof DecompressionStream === 'function';

  function gunzip(buffer) {
    var head = new Uint8Array(buffer, 0, Math.min(2, buffer.byteLength));
    // A host that labels .gz files as gzip-encoded has the browser unpack them already.
    if (head[0] !== 0x1f || head[1] !== 0x8b) return Promise.resolve(buffer);
    return new Response(new Blob([buffer]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  // The text files of the pack: "PATH\nBYTES\n" and the bytes for each.
  function unpackTexts(buffer) {
    var bytes = new Uint8Array(buffer), at = 0, utf8 = new TextDecoder();
    function line() {
      var end = bytes.indexOf(10, at);
      if (end < 0) throw new Error('texts.pack.gz is cut short');
      var text = utf8.decode(bytes.subarray(at, end));
      at = end + 1;
      return text;
    }
    while (at < bytes.length) {
      var path = line(), length = Number(line());
      if (!(length >= 0) || at + length > bytes.length) throw new Error('texts.pack.gz is cut short at ' + path);
      texts.set(path, utf8.decode(bytes.subarray(at, at + length)));
      at += length;
    }
  }

  // Bytes of `url` with their share of the bar reported as they arrive.
  function fetchBytes(url, onProgress) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      var total = Number(r.headers.get('content-length')) || 0;
      if (!r.body || !total) return r.arrayBuffer();
      var reader = r.body.getReader(), chunks = [], got = 0;
      function more() {
        return reader.read().then(function (part) {
          if (part.done) {
            var bytes = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(part.value);
          got += part.value.length;
          onProgress(Math.min(1, got / total));
          return more();
        });
      }
      return more();
    });
  }

  function start() {
    var base = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
    var dpr = window.devicePixelRatio || 1;
    var inset = insets();
    var query = queryWithDevice(location.search);
    var fits = Module.ccall('pm_start', 'number', ['string', 'string', 'string', 'number', 'number'],
      [query, base, navigator.language || 'en',
        Math.round(Math.max(1, window.innerWidth - inset[1] - inset[3]) * dpr),
        Math.round(Math.max(1, window.innerHeight - inset[0] - inset[2]) * dpr)]);
    letterbox = fits === 1;
    phone = !letterbox;
    // Where the page's own look and its tests read which device the game plays as.
    document.documentElement.dataset.device = namedKind(query);
    started = true;
    layout();
    keepStores();
    setTimeout(function () { fillCache('the page has played for a while'); }, FILL_AFTER_MS);
    listen();
    history.pushState({pellimore: true}, '');
    progress(0.95);
    page.requestFrame();
    page.reschedule();
  }

  function load() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showNote('This browser cannot run the game: it has no WebAssembly. A current Chrome, Firefox, Safari or Edge can.');
      return;
    }
    var wasmShare = 0, textShare = 0;
    function update() { progress(0.1 + 0.6 * wasmShare + 0.25 * textShare); }
    progress(0.05);
    var wasm = packed ? fetchBytes('pellimore.wasm.gz', function (f) { wasmShare = f; update(); }).then(gunzip)
      : fetchBytes('pellimore.wasm', function (f) { wasmShare = f; update(); });
    var assets = fetch('files.json').then(function (r) {
      if (!r.ok) throw new Error('files.json: HTTP ' + r.status);
      return r.json();
    }).then(function (list) {
      list.forEach(function (f) { files.add(f); });
      // The game reads its layouts, hints and settings synchronously: every text file comes first.
      if (packed) {
        return fetchBytes('texts.pack.gz', function (f) { textShare = f; update(); }).then(gunzip).then(unpackTexts);
      }
      var wantedTexts = list.filter(function (f) { return /\.json$/.test(f); });
      var done = 0;
      return Promise.all(wantedTexts.map(function (f) {
        return fetch('assets/' + f).then(function (r) {
          if (!r.ok) throw new Error(f + ': HTTP ' + r.status);
          return r.text();
        }).then(function (t) {
          texts.set(f, t);
          textShare = ++done / wantedTexts.length;
          update();
        });
      }));
    });
    Promise.all([wasm, assets]).then(function (results) {
      window.Module = {
        wasmBinary: results[0],
        page: page,
        print: function (t) { console.log(t); },
        printErr: function (t) { console.warn(t); },
        onRuntimeInitialized: start,
      };
      var script = document.createElement('script');
      script.src = 'pellimore.js';
      script.onerror = function () { showNote('The game could not be loaded. Reload the page to try again.'); };
      document.body.appendChild(script);
    }).catch(function (e) {
      console.warn('Error Log:\t' + e.message);
      showNote('The game could not be loaded. Reload the page to try again.');
    });
  }

  load();
})();
