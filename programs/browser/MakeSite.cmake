# Copies the page, the assets and the maker's example servers into SITE, writes files.json, makes
# an MP3 beside every Ogg sound when SOX names the tool, packs the game's binary and its text files
# into two gzip files for the page, lists in site.json every file the service worker may keep (with
# the digest of its bytes) and the few it keeps on the first visit, and writes the worker with the
# site's version and the list's digest. Files already up to date are left alone.
find_program(GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${SITE})
foreach(f index.html pellimore-page.js manifest.webmanifest)
  file(COPY_FILE ${SOURCE}/programs/browser/page/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/dist/pellimore.svg ${SITE}/pellimore.svg ONLY_IF_DIFFERENT)

file(GLOB_RECURSE asset_files RELATIVE ${SOURCE}/assets ${SOURCE}/assets/*)
list(SORT asset_files)
set(listed "")
set(kept "")
foreach(f IN LISTS asset_files)
  get_filename_component(dir ${SITE}/assets/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SOURCE}/assets/${f} ${SITE}/assets/${f} ONLY_IF_DIFFERENT)
  string(APPEND listed "\"${f}\",\n")
  list(APPEND kept assets/${f})
  if(SOX AND f MATCHES "\\.ogg$")
    string(REGEX REPLACE "\\.ogg$" ".mp3" mp3 ${f})
    if(NOT EXISTS ${SITE}/assets/${mp3} OR ${SOURCE}/assets/${f} IS_NEWER_THAN ${SITE}/assets/${mp3})
      execute_process(COMMAND ${SOX} ${SOURCE}/assets/${f} -C 96 ${SITE}/assets/${mp3} RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "sox could not convert ${f} to MP3")
      endif()
    endif()
    list(APPEND kept assets/${mp3})
  endif()
endforeach()
string(REGEX REPLACE ",\n$" "\n" listed "${listed}")
file(WRITE ${SITE}/files.json.new "[\n${listed}]\n")
file(COPY_FILE ${SITE}/files.json.new ${SITE}/files.json ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/files.json.new)

# Writes SOURCE_FILE gzipped to OUT, without a name or a time in the header, so that the same bytes
# give the same file and so the same version.
function(gzip_file source_file out)
  execute_process(COMMAND ${GZIP} -9 -n -c ${source_file} OUTPUT_FILE ${out}.new RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source_file}")
  endif()
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  file(REMOVE ${out}.new)
endfunction()

# The game reads its text files synchronously, so all of them come before it starts: one file of
# them, "PATH\nBYTES\n" and the bytes for each, gzipped, is an eighth of their size on the wire,
# whatever the host compresses. The binary likewise; the page unpacks both where the browser can.
set(pack "")
foreach(f IN LISTS asset_files)
  if(f MATCHES "\\.json$")
    file(READ ${SOURCE}/assets/${f} text)
    string(LENGTH "${text}" bytes)
    string(APPEND pack "${f}\n${bytes}\n${text}")
  endif()
endforeach()
file(WRITE ${SITE}/texts.pack.new "${pack}")
gzip_file(${SITE}/texts.pack.new ${SITE}/texts.pack.gz)
file(REMOVE ${SITE}/texts.pack.new)
gzip_file(${SITE}/pellimore.wasm ${SITE}/pellimore.wasm.gz)

# What the first visit keeps before the game starts: the page, the game in the packed form, and the
# pictures of the title, the level select and the first room. Everything else is kept the first
# time it is fetched, and the rest of what this browser plays in the background after that.
set(shell index.html pellimore-page.js manifest.webmanifest pellimore.svg pellimore.js pellimore.wasm.gz
  texts.pack.gz files.json)
foreach(f IN LISTS kept)
  if(f MATCHES "^assets/pictures/(shell|controls|level01)/")
    list(APPEND shell ${f})
  endif()
endforeach()

list(APPEND kept index.html pellimore-page.js manifest.webmanifest pellimore.svg pellimore.js pellimore.wasm
  pellimore.wasm.gz texts.pack.gz files.json)
# site.json lists every kept file with the digest of its bytes (its first 128 bits) and the shell;
# the worker fetches it once per version and checks it against its own copy of the list's digest.
set(listed_digests "")
foreach(f IN LISTS kept)
  file(SHA256 ${SITE}/${f} digest)
  string(SUBSTRING ${digest} 0 32 digest)
  string(APPEND listed_digests "  \"${f}\": \"${digest}\",\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" listed_digests "${listed_digests}")
set(listed_shell "")
foreach(f IN LISTS shell)
  string(APPEND listed_shell "  \"${f}\",\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" listed_shell "${listed_shell}")
file(WRITE ${SITE}/site.json.new "{\"files\": {\n${listed_digests}},\n\"shell\": [\n${listed_shell}]}\n")
file(COPY_FILE ${SITE}/site.json.new ${SITE}/site.json ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/site.json.new)

# The version is the list's digest, so that any change to a kept file is a new version.
file(SHA256 ${SITE}/site.json list_digest)
string(SUBSTRING ${list_digest} 0 32 list_digest)
string(SUBSTRING ${list_digest} 0 16 version)
file(READ ${SOURCE}/programs/browser/page/service-worker.js worker)
string(REPLACE "@VERSION@" ${version} worker "${worker}")
string(REPLACE "@LIST_DIGEST@" ${list_digest} worker "${worker}")
file(WRITE ${SITE}/service-worker.js.new "${worker}")
file(COPY_FILE ${SITE}/service-worker.js.new ${SITE}/service-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/service-worker.js.new)

file(GLOB_RECURSE server_files RELATIVE ${SOURCE}/servers/example ${SOURCE}/servers/example/public/*)
foreach(f IN LISTS server_files)
  get_filename_component(dir ${SITE}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SOURCE}/servers/example/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
