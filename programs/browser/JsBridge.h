#pragma once

// The page's side of the platform services (browser_library.js): each call runs synchronously on the
// one thread; the ones that take a token answer later through the pm_* exports of BrowserMain.cpp.
// Texts are UTF-8; a returned char* is the caller's to free.
extern "C" {
char* pmjs_asset_text(const char* path);
int pmjs_asset_exists(const char* path);
void pmjs_log(const char* line);

void pmjs_draw(const char* listJson);
void pmjs_preload(const char* picturesJson);
void pmjs_set_low_quality(int low);
void pmjs_add_picture(int token, const char* name, const char* bytes, int length);
float pmjs_measure_text(const char* text, float fontSize, int bold);
void pmjs_set_full_screen(int on);
int pmjs_full_screen();
void pmjs_request_frame();
// The player is in a room for the first time this visit.
void pmjs_room_reached();

void pmjs_sound_load(int token, const char* id, const char* path);
void pmjs_sound_play(const char* id, int repeats);
void pmjs_sound_stop_all();
void pmjs_sound_volume(int group, float volume);
void pmjs_sound_group(const char* id, int group);

char* pmjs_store_get(const char* key);
int pmjs_store_set(const char* key, const char* value);
void pmjs_store_remove(const char* key);

void pmjs_fetch(int token, const char* url, int timeoutMs, int maxBytes);

int pmjs_open_url(const char* url);
void pmjs_copy_text(const char* text);
int pmjs_share_text(const char* text);
void pmjs_keep_awake(int on);
void pmjs_exit();
double pmjs_now_ms();
double pmjs_epoch_ms();
}
