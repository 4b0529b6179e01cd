// The stage every browser step plays on: the server, Debian's Chromium (headless, through the
// DevTools protocol), and the game in a page as the steps see it through its state lines and
// fingers. The steps themselves are in touch-play.mjs and the files it imports.
import { cp, mkdir, mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { execFileSync, spawn } from "node:child_process";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const site = resolve(process.argv[2] ?? "../../build/web");
export const output = resolve(process.argv[3] ?? "../../build/web-test");
// The game time a step may take before the test gives up on it. The pages the finger plays run
// every frame as 1/60 s of game time, so this is the same on a slow machine as on a fast one.
const STEP_FRAMES = 40 * 60;
// A page that writes no state line for this long has stopped.
const STALL_SECONDS = 60;

// ---- the page and its server --------------------------------------------------------------
/// Where the pages are served from, set once the server listens.
export const server = { baseUrl: "" };
const serveScript = fileURLToPath(new URL("../../tools/serve.py", import.meta.url));
/// Our own server (tools/serve.py), as a phone meets it: the precompressed copies and their
/// headers. Resolves once it listens, with its address and a way to stop it.
export function serve(folder) {
  const child = spawn(process.env.PYTHON ?? "python3",
                      [serveScript, folder, "--bind", "127.0.0.1", "--port", "0", "--quiet"],
                      { stdio: ["ignore", "pipe", "inherit"], detached: true });
  // Its own process group, stopped whole: a python3 that is a wrapper script leaves no server.
  const stop = () => process.kill(-child.pid, "SIGTERM");
  return new Promise((done, fail) => {
    let said = "";
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const address = said.match(/http:\/\/127\.0\.0\.1:\d+/);
      if (address) done({ url: address[0], close: stop });
    });
    child.on("exit", (code) => fail(new Error(`tools/serve.py stopped (${code}): ${said}`)));
  });
}

/// A copy of the build without its offline worker, for the steps that play a first, online
/// visit: a worker one step's page installed would serve the later steps' pages from its cache
/// (installable.mjs serves the whole build, worker and all, on a server of its own).
export async function withoutWorker(folder) {
  const copy = await mkdtemp(join(tmpdir(), "tolvaren-web-"));
  await cp(folder, copy, { recursive: true, filter: (path) => !/\/sw\.js(\.br|\.gz)?$/.test(path) });
  return copy;
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}

export async function openBrowser() {
  const args = ["--disable-gpu", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox refuses to start as root; the project's users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// ---- the game's state lines ---------------------------------------------------------------
// state: frame 60 scene "Level 1" player 1.000 0.005 health 100 hiding 0 note 0 enemies 6 timescale 1
export const STATE = /^state: frame (\d+) scene "([^"]*)" player (\S+) (\S+) health (-?\d+) hiding (\d) note (\d) enemies (\d+) timescale (\S+) nearest (\S+) (-?\d)/;

export class Game {
  constructor(page, width, height) {
    this.page = page;
    this.width = width;
    this.height = height;
    this.state = null;
    this.fingerDown = false;
    this.lines = [];
    this.waiters = [];
    this.previous = null;
    this.recent = [];
    this.death = null;
    page.on("console", (message) => this.heard(message.text()));
    page.on("pageerror", (error) => this.heard("page error: " + error.message));
  }
  heard(text) {
    this.lines.push(text);
    if (process.env.TRACE_STATES) console.log(`[${this.width}x${this.height}] ${text}`);
    const m = text.match(STATE);
    if (m) {
      this.previous = this.state;
      this.state = { frame: +m[1], scene: m[2], x: +m[3], y: +m[4], health: +m[5],
                     hiding: m[6] === "1", note: m[7] === "1", enemies: +m[8], timeScale: +m[9],
                     enemyDx: +m[10], enemyFacing: +m[11] };
      this.noteDeath();
      this.recent = [...this.recent.slice(-11), this.state];
    }
    for (const w of [...this.waiters]) w();
  }
  /// The animal stands still on something: it has not risen or fallen since the last line.
  steady() {
    return this.previous !== null && Math.abs(this.previous.y - this.state.y) < 0.01;
  }
  /// A step that times out says where the animal last died, if it did, and how it moved lately:
  /// a finger on a slow machine fails in ways no local run shows.
  noteDeath() {
    if (this.previous?.health > 0 && this.state.health <= 0 && this.state.scene === this.previous.scene)
      this.death = { frame: this.state.frame, x: this.previous.x, y: this.previous.y };
  }
  whatHappened() {
    const death = this.death ? `; died at frame ${this.death.frame} (x ${this.death.x}, y ${this.death.y})` : "";
    const path = this.recent.map((s) => `${s.frame}:${s.x.toFixed(2)},${s.y.toFixed(2)}`).join(" ");
    return `last state ${JSON.stringify(this.state)}${death}; lately ${path}`;
  }
  /// Whether a step begun at `frame` has had its STEP_FRAMES.
  overdue(frame) { return this.state !== null && this.state.frame - frame > STEP_FRAMES; }
  async failed(what) {
    await this.shot("failed").catch(() => {});
    return new Error(`timed out: ${what} (${this.whatHappened()})`);
  }
  /// Resolves once `test(state)` holds, or fails after STEP_FRAMES (or a stalled page).
  until(what, test) {
    const from = this.state?.frame ?? 0;
    return new Promise((done, fail) => {
      let stall;
      const giveUp = async () => { finish(); fail(await this.failed(what)); };
      const check = () => {
        clearTimeout(stall);
        if (this.state && test(this.state)) { finish(); done(this.state); return; }
        if (this.overdue(from)) { giveUp(); return; }
        stall = setTimeout(giveUp, STALL_SECONDS * 1000);
      };
      const finish = () => { clearTimeout(stall); this.waiters = this.waiters.filter((w) => w !== check); };
      this.waiters.push(check);
      check();
    });
  }
  /// Repeats `attempt` until `test(state)` holds, or fails after STEP_FRAMES.
  async untilWhileDoing(what, test, attempt) {
    const from = this.state?.frame ?? 0;
    while (!(this.state && test(this.state))) {
      if (this.overdue(from)) throw await this.failed(what);
      await attempt();
    }
    return this.state;
  }
  /// Resolves with the first line from `from` on that matches `pattern`, or fails once the page
  /// has written nothing for STALL_SECONDS: what it waits for comes after a set number of
  /// frames, however slowly the page makes them.
  line(pattern, from = 0) {
    return new Promise((done, fail) => {
      let stall;
      const check = () => {
        clearTimeout(stall);
        const found = this.lines.slice(from).find((l) => pattern.test(l));
        if (found) { finish(); done(found); return; }
        stall = setTimeout(() => { finish(); fail(new Error(`the page stopped before ${pattern} (${this.whatHappened()})`)); },
                           STALL_SECONDS * 1000);
      };
      const finish = () => { clearTimeout(stall); this.waiters = this.waiters.filter((w) => w !== check); };
      this.waiters.push(check);
      check();
    });
  }
  /// Resolves once `test(state)` holds or `n` frames have passed.
  untilOrFrames(test, n) {
    const until = (this.state?.frame ?? 0) + n;
    return this.until(`frame ${until}`, (s) => test(s) || s.frame >= until);
  }
  frames(n) { const until = (this.state?.frame ?? 0) + n; return this.until(`frame ${until}`, (s) => s.frame >= until); }

  // ---- fingers, in the game's canvas units (1080 tall, origin bottom left) -------------
  /// A widget's centre in page pixels, from its anchor and offset as the scenes place it.
  at(anchor, offset = [0, 0]) {
    const scale = this.height / 1080;
    const canvasWidth = 1080 * this.width / this.height;
    return { x: (anchor[0] * canvasWidth + offset[0]) * scale,
             y: this.height - (anchor[1] * 1080 + offset[1]) * scale };
  }
  /// One touch event. The protocol refuses a move or an end with no finger down, and a second
  /// start: a finger still down is lifted first, and an end with none down is nothing.
  async touch(type, points) {
    if (type !== "touchStart" && !this.fingerDown) return;
    if (type === "touchStart" && this.fingerDown) await this.touch("touchEnd", []);
    await this.page._client().send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
    this.fingerDown = type !== "touchEnd";
  }
  async tap(point) {
    await this.touch("touchStart", [point]);
    await this.frames(3);
    await this.touch("touchEnd", []);
    await this.frames(3);
  }
  async shot(name) {
    await mkdir(output, { recursive: true });
    await this.page.screenshot({ path: join(output, `${name}-${this.width}x${this.height}.png`) });
  }
}

// Where the shipped scenes put the controls.
export const CONTROLS = {
  play: [[0.62, 0.42]],
  stick: [[0, 0], [135, 135]],
  bite: [[1, 0], [-95, 95]],
  leaf: [[1, 0], [-95, 255]],
  action: [[1, 0], [-95, 415]],
  pause: [[1, 1], [-290, -120]],
  resume: [[0.5, 0.5]],
};

/// Steers with the stick until the animal stands within half a unit of `x` (on its feet, not
/// passing over in a jump), jumping whenever something stops it (a step, the wall of a gap a
/// strike knocked it into). Each push is a new touch: a level that restarts meanwhile has a new
/// stick, which knows no older finger.
export async function walkTo(game, stick, x) {
  const there = (s) => Math.abs(s.x - x) <= 0.5 && game.steady();
  await game.untilWhileDoing(`walking to ${x}`, there, async () => {
    const side = game.state.x < x ? 1 : -1;
    const from = game.state.x;
    // Far off, the stick all the way; within two units only a little, so that the animal creeps
    // and stops about where it is let go, however late the finger reads the lines.
    const near = Math.abs(x - from) <= 2;
    const stopShort = near ? 0.2 : 1.5;
    await game.touch("touchStart", [stick]);
    await game.touch("touchMove", [{ x: stick.x + (near ? 12 : 40) * side, y: stick.y }]);
    await game.untilOrFrames((s) => (side > 0 ? s.x >= x - stopShort : s.x <= x + stopShort), near ? 30 : 20);
    if (Math.abs(game.state.x - from) < 0.1) {
      await game.touch("touchMove", [{ x: stick.x + 70 * side, y: stick.y - 55 }]);
      await game.frames(6);
    }
    await game.touch("touchEnd", []);
    await game.frames(8);
  });
}

/// `ratio`: the device's pixels per page pixel (3 for a sharp phone screen).
export async function startPage(browser, width, height, query, ratio = 1) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: ratio });
  // CPU_SLOWDOWN=4 plays as a slow two-core CI machine does: fewer, longer frames.
  if (process.env.CPU_SLOWDOWN) await page.emulateCPUThrottling(Number(process.env.CPU_SLOWDOWN));
  const game = new Game(page, width, height);
  const loaded = Date.now();
  await page.goto(`${server.baseUrl}/index.html?${query}`, { waitUntil: "load" });
  return { game, loaded };
}

export function check(condition, what) {
  if (!condition) throw new Error("failed: " + what);
  console.log("ok: " + what);
}

