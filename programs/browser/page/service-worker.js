// Keeps one version of the site in the browser's cache, so that every visit after the first starts
// with no network. The site's build writes the version and the digest of site.json, its list of
// every file with the digest of its bytes and of the shell: what the first visit keeps before the
// game starts. Any other file is kept the first time the page asks for it, and the rest once the
// page says so, one at a time. A file whose bytes are not this version's (the site was published
// again meanwhile) is never kept nor given to the page, so a page never gets files of two versions.
'use strict';

var VERSION = '@VERSION@';
var LIST_DIGEST = '@LIST_DIGEST@';
var PREFIX = 'pellimore-';
var CACHE = PREFIX + VERSION;
var SCOPE = self.registration.scope;
var DIGEST = 'X-Pellimore-Digest';
var LIST = 'site.json';

// The version's list, {files: {path: digest}, shell: [path]}, once the worker has read it.
var FILES = null, SHELL = null;
var listing = null;

// Every file being fetched now, by path, so that the page and the background fill share one request.
var fetching = new Map();
var filling = null;

function urlOf(path) { return new URL(path, SCOPE).href; }

// The path of a file of this version that URL names, or null; the site's own address is its page,
// whatever options its query holds.
function pathOf(url) {
  var u = new URL(url);
  var plain = u.origin + u.pathname;
  if (plain.indexOf(SCOPE) !== 0) return null;
  var path;
  try { path = decodeURIComponent(plain.slice(SCOPE.length)); } catch (e) { return null; }
  if (path === '') path = 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, path) ? path : null;
}

// The first 128 bits of the SHA-256 of BYTES, in hex, as the build writes them.
function digestOf(bytes) {
  return crypto.subtle.digest('SHA-256', bytes).then(function (d) {
    return Array.from(new Uint8Array(d, 0, 16), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  });
}

// The list from the cache, or from the network the first time; it is this version's when its digest is.
function readList() {
  if (FILES) return Promise.resolve();
  if (listing) return listing;
  listing = caches.open(CACHE).then(function (cache) {
    return cache.match(urlOf(LIST)).then(function (hit) {
      if (hit) return hit.arrayBuffer();
      return fetch(new Request(urlOf(LIST), {cache: 'no-cache'})).then(function (r) {
        if (!r.ok) throw new Error(LIST + ': HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        return digestOf(bytes).then(function (d) {
          if (d !== LIST_DIGEST) throw new Error(LIST + ' on the server is not version ' + VERSION + '\'s');
          return cache.put(urlOf(LIST), new Response(bytes, {headers: {'Content-Type': 'application/json'}}))
            .then(function () { return bytes; });
        });
      });
    });
  }).then(function (bytes) {
    var list = JSON.parse(new TextDecoder().decode(bytes));
    FILES = list.files;
    SHELL = list.shell;
  });
  listing.catch(function () { listing = null; });
  return listing;
}

function answer(kept) {
  return new Response(kept.bytes, {status: 200, headers: {'Content-Type': kept.type}});
}

function tell(message) {
  return self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function (windows) {
    windows.forEach(function (w) { w.postMessage(message); });
  });
}

// PATH from the network into the cache, once for everyone who asks meanwhile; its bytes and type.
function fetchAndKeep(path, cache, priority) {
  var running = fetching.get(path);
  if (running) return running;
  var type = '';
  running = fetch(new Request(urlOf(path), {cache: 'no-cache', priority: priority || 'auto'})).then(function (r) {
    if (!r.ok) throw new Error(path + ': HTTP ' + r.status);
    type = r.headers.get('Content-Type') || '';
    return r.arrayBuffer();
  }).then(function (bytes) {
    return digestOf(bytes).then(function (digest) {
      if (digest !== FILES[path]) throw new Error(path + ' on the server is not version ' + VERSION + '\'s');
      var kept = {bytes: bytes, type: type};
      var headers = {'Content-Type': type};
      headers[DIGEST] = FILES[path];
      // A full storage still lets the page have the file; only the first visit's shell must be kept.
      return cache.put(urlOf(path), new Response(bytes, {headers: headers})).then(function () { return kept; },
        function () { kept.unkept = true; return kept; });
    });
  });
  fetching.set(path, running);
  var done = function () { fetching.delete(path); };
  running.then(done, done);
  return running;
}

// The same bytes kept by an older version of the site, so that a new version fetches only what changed.
function fromOlder(path, cache) {
  return caches.keys().then(function (names) {
    var older = names.filter(function (n) { return n.indexOf(PREFIX) === 0 && n !== CACHE; });
    return older.reduce(function (found, name) {
      return found.then(function (hit) {
        if (hit) return hit;
        return caches.open(name).then(function (c) { return c.match(urlOf(path)); }).then(function (r) {
          return r && r.headers.get(DIGEST) === FILES[path] ? r : null;
        });
      });
    }, Promise.resolve(null));
  }).then(function (hit) {
    if (!hit) return null;
    return cache.put(urlOf(path), hit.clone()).then(function () { return hit; });
  });
}

// PATH as this version keeps it: from its cache, an older cache with the same bytes, or the network.
function keep(path, cache, priority, must) {
  return cache.match(urlOf(path)).then(function (hit) {
    return hit || fromOlder(path, cache).then(function (old) {
      return old || fetchAndKeep(path, cache, priority).then(function (kept) {
        if (must && kept.unkept) throw new Error('no room to keep ' + path);
        return answer(kept);
      });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(readList().then(function () { return caches.open(CACHE); }).then(function (cache) {
    var done = 0;
    return Promise.all(SHELL.map(function (path) {
      return keep(path, cache, 'high', true).then(function () { tell({kept: ++done, of: SHELL.length}); });
    }));
  }));
});

// Every file of this version that an older one kept with the same bytes, so that an update keeps
// what the player could play offline before.
function takeOverOlder() {
  return readList().then(function () { return caches.open(CACHE); }).then(function (cache) {
    return Promise.all(Object.keys(FILES).map(function (path) {
      return cache.match(urlOf(path)).then(function (hit) { return hit || fromOlder(path, cache); });
    }));
  });
}

self.addEventListener('activate', function (event) {
  event.waitUntil(takeOverOlder().catch(function () {}).then(function () { return caches.keys(); }).then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf(PREFIX) === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The rest of the version, one file at a time behind what the game asks for, leaving out the forms
// this browser does not use (SKIP: path endings).
function fill(skip) {
  if (filling) return filling;
  filling = readList().then(function () { return fillList(skip); });
  filling.then(function () { filling = null; }, function () { filling = null; });
  return filling;
}

function fillList(skip) {
  var paths = Object.keys(FILES).filter(function (path) {
    return !skip.some(function (end) { return path.slice(-end.length) === end; });
  });
  return caches.open(CACHE).then(function (cache) {
    var failed = 0;
    return paths.reduce(function (chain, path) {
      return chain.then(function () {
        return keep(path, cache, 'low').catch(function () { ++failed; });
      });
    }, Promise.resolve()).then(function () { return tell({filled: paths.length - failed, of: paths.length}); });
  });
}

self.addEventListener('message', function (event) {
  var data = event.data || {};
  var reply = event.ports && event.ports[0];
  if (data.fill) {
    event.waitUntil(fill(Array.isArray(data.skip) ? data.skip.map(String) : []));
  } else if (data.claim) {
    // A page loaded past the worker (a forced reload) is taken back at once.
    event.waitUntil(self.clients.claim());
  } else if (data.takeOver) {
    // A page that has not started the game yet asks this waiting version to take over; it does
    // only when that page is the site's one window, so that no open game gets the new version's files.
    event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function (windows) {
      var alone = windows.length <= 1;
      if (reply) reply.postMessage({takingOver: alone});
      if (alone) return self.skipWaiting();
    }));
  }
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Anything outside the version's list (the maker's servers) goes to the network as it is.
  if (FILES && !pathOf(request.url)) return;
  event.respondWith(readList().then(function () {
    var path = pathOf(request.url);
    if (!path) return fetch(request);
    return caches.open(CACHE).then(function (cache) { return keep(path, cache, 'auto'); });
  }).catch(function (e) {
    console.warn('Error Log:\t' + ((e && e.message) || e) + ' ');
    return new Response('', {status: 503, statusText: 'Not kept'});
  }));
});
