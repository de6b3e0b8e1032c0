// SPDX-License-Identifier: GPL-3.0-or-later
// The CRT look in the page, as the window draws it: each picture row a beam with a dark line
// under it (scanlines), a light red-green-blue mask across the columns, and a slight glow (a
// bright beam spreads into the dark line, a dim one keeps thin). It is a layer over the
// picture's canvas and never touches it: the game's pixels stay what they are.
//
// With WebGL, a canvas of the shown size in device pixels takes the picture's place while the
// look is on, and draws each picture through a shader. Without it, a canvas drawn once per size
// with the lines and the mask lies over the picture and darkens it (no glow then).
//
//   const look = cazaCrtLook(pictureCanvas);
//   look.set('crt' | 'plain');   look.draw(nativeCanvas) after each picture;   look.mode()
'use strict';
// eslint-disable-next-line no-unused-vars
// A WebGL drawn by the processor (SwiftShader, llvmpipe: a browser without a graphics card)
// costs a round several times the page's whole picture: the 2D layer is cheaper there, as
// the window takes a software renderer for no graphics card. ?crt=webgl keeps it (tests).
function graphicsCard(gl) {
  if (!gl || new URLSearchParams(location.search).get('crt') === 'webgl') return gl;
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
  return /swiftshader|llvmpipe|softpipe|software/i.test(renderer) ? null : gl;
}

function cazaCrtLook(picture) {
  // The same shares of light as the window's (host/present/crt_look.cpp).
  const darkLine = 0.4;
  const beamEdge = 0.3;
  const maskOthers = 0.78;
  const gain = 1.12;
  const glow = 0.55;

  const makeLayer = () => {
    const made = document.createElement('canvas');
    made.className = 'crt-look';
    made.hidden = true;
    made.setAttribute('aria-hidden', 'true');
    picture.after(made);
    return made;
  };
  let layer = makeLayer();
  let on = false;
  let last = null; // the last picture drawn, for a redraw after a resize

  // ---- WebGL ----------------------------------------------------------------------------------
  // Its drawing is kept, so that a screenshot or a test reads what is shown.
  const context3d = layer.getContext('webgl', {
    alpha: false, antialias: false, depth: false, preserveDrawingBuffer: true,
  }) || null;
  const gl = graphicsCard(context3d);
  let program = null;
  let where = {};
  if (gl) {
    const vertexSource = `
      attribute vec2 corner;
      varying vec2 at;
      void main() { at = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); }`;
    // The picture sampled sharp (every pixel whole, only the shown pixel across an edge
    // blended), then the beam's share of each row, the mask's of each column, and the glow.
    const fragmentSource = `
      precision mediump float;
      varying vec2 at;
      uniform sampler2D picture;
      uniform vec2 source;  // the picture's size
      uniform vec2 shown;   // the layer's size in device pixels
      uniform float mask;   // how far the mask holds back the other channels
      float beam(float phase, float rows) {
        if (rows < 2.0) return 1.0;
        float line = 1.0 / rows;
        if (phase >= 1.0 - line) return ${darkLine};
        float off = 2.0 * phase / (1.0 - line) - 1.0;
        return 1.0 - ${beamEdge} * off * off;
      }
      void main() {
        vec2 texel = vec2(at.x, 1.0 - at.y) * source;
        vec2 scale = shown / source;
        vec2 whole = floor(texel) + 0.5;
        vec2 edge = clamp((fract(texel) - 0.5) * scale + 0.5, 0.0, 1.0) - 0.5;
        vec3 c = texture2D(picture, (whole + edge) / source).rgb;
        float row = beam(fract(texel.y), scale.y);
        float column = mod(floor(at.x * shown.x), 3.0);
        vec3 tint = vec3(column == 0.0 ? 1.0 : 1.0 - mask,
                         column == 1.0 ? 1.0 : 1.0 - mask,
                         column == 2.0 ? 1.0 : 1.0 - mask);
        vec3 w = row * tint;
        gl_FragColor = vec4(clamp(c * (w * ${gain} + (1.0 - w) * ${glow} * c), 0.0, 1.0), 1.0);
      }`;
    const compile = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
    };
    const vs = compile(gl.VERTEX_SHADER, vertexSource);
    const fs = compile(gl.FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
      program = gl.createProgram();
      gl.attachShader(program, vs);
      gl.attachShader(program, fs);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) program = null;
    }
    if (program) {
      gl.useProgram(program);
      const corners = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, corners);
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      const corner = gl.getAttribLocation(program, 'corner');
      gl.enableVertexAttribArray(corner);
      gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
      gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      where = {
        source: gl.getUniformLocation(program, 'source'),
        shown: gl.getUniformLocation(program, 'shown'),
        mask: gl.getUniformLocation(program, 'mask'),
      };
    }
  }
  const webgl = program !== null;
  // The 2D fallback's layer: a canvas of its own where WebGL was had but would not draw, or
  // was left for it.
  if (!webgl && context3d) {
    layer.remove();
    layer = makeLayer();
  }
  const flat = webgl ? null : layer.getContext('2d', { alpha: false });
  layer.classList.toggle('crt-look-over', !webgl);

  // The mask shows from two shown columns to a picture column, fully from three.
  const maskFor = (columnsPerPixel) =>
    (1 - maskOthers) * Math.min(Math.max(columnsPerPixel - 1, 0), 2) / 2;

  // The layer covers the picture's box exactly, in device pixels.
  let sourceW = 0;
  let sourceH = 0;
  function fit() {
    const box = picture.getBoundingClientRect();
    const parent = layer.offsetParent?.getBoundingClientRect() ?? { left: 0, top: 0 };
    Object.assign(layer.style, {
      left: `${box.left - parent.left}px`, top: `${box.top - parent.top}px`,
      width: `${box.width}px`, height: `${box.height}px`,
    });
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    const resized = layer.width !== w || layer.height !== h;
    if (resized) {
      layer.width = w;
      layer.height = h;
    }
    return resized;
  }

  // Without WebGL: the lines and the mask, once per size, multiplied over the picture.
  function drawFlat() {
    const w = layer.width;
    const h = layer.height;
    const image = flat.createImageData(w, h);
    const rows = h / sourceH;
    const mask = maskFor(w / sourceW);
    for (let y = 0; y < h; y++) {
      const phase = (((y + 0.5) / rows) % 1 + 1) % 1;
      let row = 1;
      if (rows >= 2) {
        const line = 1 / rows;
        const off = (2 * phase) / (1 - line) - 1;
        row = phase >= 1 - line ? darkLine : 1 - beamEdge * off * off;
      }
      for (let x = 0; x < w; x++) {
        const i = (y * w + x) * 4;
        for (let c = 0; c < 3; c++) image.data[i + c] = 255 * row * (x % 3 === c ? 1 : 1 - mask);
        image.data[i + 3] = 255;
      }
    }
    flat.putImageData(image, 0, 0);
  }

  function draw(native) {
    last = native;
    if (!on || !native.width || !native.height) return;
    const sized = native.width !== sourceW || native.height !== sourceH;
    sourceW = native.width;
    sourceH = native.height;
    const resized = fit();
    if (!webgl) {
      if (resized || sized) drawFlat();
      return;
    }
    gl.viewport(0, 0, layer.width, layer.height);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, native);
    gl.uniform2f(where.source, sourceW, sourceH);
    gl.uniform2f(where.shown, layer.width, layer.height);
    gl.uniform1f(where.mask, maskFor(layer.width / sourceW));
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }

  new ResizeObserver(() => last && draw(last)).observe(picture);

  return {
    // 'crt' or 'plain'.
    set(look) {
      on = look === 'crt';
      layer.hidden = !on;
      // With WebGL the layer shows the whole picture: the canvas below stays, unseen, to
      // take the pointer and the keys.
      picture.classList.toggle('crt-look-under', on && webgl);
      picture.classList.toggle('crt-look-lit', on && !webgl);
      sourceW = sourceH = 0;
      if (last) draw(last);
    },
    draw,
    // How the look is drawn: 'webgl', '2d', or 'off'.
    mode() {
      if (!on) return 'off';
      return webgl ? 'webgl' : '2d';
    },
    layer,
  };
}
