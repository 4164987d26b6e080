// The game's calls into the page (programs/browser/JsBridge.h): texts and bytes are converted here and
// handed to the page's implementation, Module.page (page/pellimore.js).
mergeInto(LibraryManager.library, {
  pmjs_asset_text__deps: ['malloc'],
  pmjs_asset_text: function (path) {
    var text = Module.page.assetText(UTF8ToString(path));
    return text === null ? 0 : allocateUTF8(text);
  },
  pmjs_asset_exists: function (path) { return Module.page.assetExists(UTF8ToString(path)) ? 1 : 0; },
  pmjs_log: function (line) { Module.page.log(UTF8ToString(line)); },

  pmjs_draw: function (list) { Module.page.draw(JSON.parse(UTF8ToString(list))); },
  pmjs_preload: function (pictures) { Module.page.preload(JSON.parse(UTF8ToString(pictures))); },
  pmjs_set_low_quality: function (low) { Module.page.setLowQuality(low !== 0); },
  pmjs_add_picture: function (token, name, bytes, length) {
    // Copied out: the game's buffer is gone once this returns.
    Module.page.addPicture(token, UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },
  pmjs_measure_text: function (text, size, bold) { return Module.page.measureText(UTF8ToString(text), size, bold); },
  pmjs_set_full_screen: function (on) { Module.page.setFullScreen(on !== 0); },
  pmjs_full_screen: function () { return Module.page.fullScreen() ? 1 : 0; },
  pmjs_request_frame: function () { Module.page.requestFrame(); },
  pmjs_room_reached: function () { Module.page.roomReached(); },

  pmjs_sound_load: function (token, id, path) { Module.page.sounds.load(token, UTF8ToString(id), UTF8ToString(path)); },
  pmjs_sound_play: function (id, repeats) { Module.page.sounds.play(UTF8ToString(id), repeats); },
  pmjs_sound_stop_all: function () { Module.page.sounds.stopAll(); },
  pmjs_sound_volume: function (group, volume) { Module.page.sounds.setVolume(group, volume); },
  pmjs_sound_group: function (id, group) { Module.page.sounds.setGroup(UTF8ToString(id), group); },

  pmjs_store_get__deps: ['malloc'],
  pmjs_store_get: function (key) {
    var value = Module.page.storeGet(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
  },
  pmjs_store_set: function (key, value) { return Module.page.storeSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0; },
  pmjs_store_remove: function (key) { Module.page.storeRemove(UTF8ToString(key)); },

  pmjs_fetch__deps: ['malloc', 'free'],
  pmjs_fetch: function (token, url, timeoutMs, maxBytes) {
    Module.page.fetch(UTF8ToString(url), timeoutMs, maxBytes, function (outcome, status, bytes, error) {
      var body = 0;
      if (bytes && bytes.length > 0) {
        body = _malloc(bytes.length);
        HEAPU8.set(bytes, body);
      }
      var why = allocateUTF8(error || '');
      Module._pm_fetch_done(token, outcome, status, body, bytes ? bytes.length : 0, why);
      if (body) _free(body);
      _free(why);
      Module.page.reschedule();
    });
  },

  pmjs_open_url: function (url) { return Module.page.openUrl(UTF8ToString(url)) ? 1 : 0; },
  pmjs_copy_text: function (text) { Module.page.copyText(UTF8ToString(text)); },
  pmjs_share_text: function (text) { return Module.page.shareText(UTF8ToString(text)) ? 1 : 0; },
  pmjs_keep_awake: function (on) { Module.page.keepAwake(on !== 0); },
  pmjs_exit: function () { Module.page.exit(); },
  pmjs_now_ms: function () { return performance.now(); },
  pmjs_epoch_ms: function () { return Date.now(); },
});
