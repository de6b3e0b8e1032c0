# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOUT=speaker.js -DSYNTH=synth.wasm -DPARTS="a.js;b.js" -P write_speaker_js.cmake
# Writes the audio thread's one script: the synth module's bytes as hexadecimal text
# (speakerSynthCode), then each of PARTS as it is.
file(READ ${SYNTH} bytes HEX)
set(text "// SPDX-License-Identifier: GPL-3.0-or-later\n")
string(APPEND text "// The speaker for the audio thread, joined by the build: the synth module's bytes, then ")
string(APPEND text "its player and the worklet.\n")
string(APPEND text "'use strict';\nconst speakerSynthCode = '${bytes}';\n")
foreach(part IN LISTS PARTS)
  file(READ ${part} content)
  string(APPEND text "${content}")
endforeach()
file(WRITE ${OUT}.new "${text}")
file(RENAME ${OUT}.new ${OUT})
