# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSITE=FOLDER -DTEMPLATE=service_worker.js.in -DFILES="a;b;..." -P write_service_worker.cmake
# Writes SITE/service_worker.js from TEMPLATE: each of the site's FILES (paths inside SITE)
# with the SHA-256 of its content, which the worker holds what it keeps against, and a
# version that is a hash of their names and contents, so that it changes whenever any of
# them does.
set(digests "")
set(list "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  # Half the digest, 128 bits, tells any two versions of a file apart: the worker is fetched
  # again at every visit, and the other half would only make it larger.
  string(SUBSTRING ${digest} 0 32 kept_digest)
  string(APPEND list "\n  '${file}': '${kept_digest}',")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 CAZA_SITE_VERSION)
set(CAZA_SITE_FILE_DIGESTS "${list}\n")
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
file(TOUCH ${SITE}/service_worker.js)  # never older than the files it lists
