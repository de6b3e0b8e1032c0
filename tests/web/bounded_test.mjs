// SPDX-License-Identifier: GPL-3.0-or-later
// node:test's test() with a time limit on each test: a page that hangs fails its own test
// within the limit, and the suite goes on, instead of holding the whole suite until ctest
// ends it. A test that plays a whole round in real time gives a longer limit of its own.
import { test as nodeTest } from 'node:test';

export const testLimitMs = 120_000;

export function test(name, options, body) {
  if (typeof options === 'function') return nodeTest(name, { timeout: testLimitMs }, options);
  return nodeTest(name, { timeout: testLimitMs, ...options }, body);
}
