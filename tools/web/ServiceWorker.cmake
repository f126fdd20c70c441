# Writes the site's service worker (cmake -P, with SITE, TEMPLATE and OUTPUT). The template gets
# the files every start needs (all but the art packages, of which a device fetches one, and the
# levels' music, fetched behind the first screens; both are kept as the page fetches them) and a
# version made from the contents of every file, so that a new build replaces the offline copy and
# an unchanged one keeps it. The gzip copies are the same files sent smaller.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(hashes "")
set(shell "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  if(NOT f MATCHES "^(art-.*|later)\\.data$")
    string(APPEND shell "  './${f}',\n")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 TACKLO_SITE_VERSION)
set(TACKLO_SITE_SHELL "${shell}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
