// The game as a phone installs it: the manifest and its icons, the worker that keeps the build
// for playing offline, a start with the network cut, and a new build replacing the old one.
//
// The steps play a copy of the build on a server of their own, in a browser context of their
// own: the copy's worker can be handed a new build's stamp, and the worker these pages install
// stays out of every other step's pages.
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, check, serve, site } from "./page.mjs";

const WIDTH = 800, HEIGHT = 360;
const PAGE_COLOUR = "#1a120c";

/// The build's files as the page loads them: everything but the worker itself and the
/// precompressed twins the server picks from.
async function buildFiles(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((e) => e.isFile())
    .map((e) => join(e.parentPath ?? e.path, e.name).slice(folder.length + 1))
    .filter((file) => file !== "sw.js" && !/\.(br|gz)$/.test(file))
    .sort();
}

async function workerStamp(folder) {
  return (await readFile(join(folder, "sw.js"), "utf8")).match(/const STAMP = "([^"]+)"/)[1];
}

async function openGame(context, base, query) {
  const page = await context.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const game = new Game(page, WIDTH, HEIGHT);
  const response = await page.goto(`${base}/index.html?${query}`, { waitUntil: "load" });
  return { game, response };
}

// ---- the manifest and the icons -------------------------------------------------------------
async function manifestIsValid(game) {
  // What Chromium itself read from the page's link, and what it would refuse to install.
  const client = game.page._client();
  const { url, errors, data } = await client.send("Page.getAppManifest");
  check(url.endsWith("/manifest.webmanifest") && errors.length === 0,
        `the page links a manifest Chromium parses without errors (${url}: ${JSON.stringify(errors)})`);
  const manifest = JSON.parse(data);
  check(manifest.name === "Tolvaren" && manifest.short_name?.length > 0 && manifest.start_url === "./" &&
        manifest.scope === "./" && manifest.display === "fullscreen" && manifest.orientation === "landscape",
        `the manifest names the game and starts it at "./", fullscreen and landscape (${manifest.start_url}, ${manifest.display}, ${manifest.orientation})`);
  check(manifest.background_color === PAGE_COLOUR && manifest.theme_color === PAGE_COLOUR,
        `the manifest's colours are the page's (${manifest.background_color}, ${manifest.theme_color})`);
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  // A context of its own counts as a private window, which Chromium never installs from.
  const refusals = installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito");
  check(refusals.length === 0, `Chromium finds nothing against installing the page (${refusals.join(", ") || "none"})`);
  return manifest;
}

/// Decodes an icon in the page: its size, whether it is a PNG, its corners' opacity, and how many
/// pixels outside the central circle of 40 % of the side differ from the page's colour.
function iconInPage(src) {
  return (async () => {
    const bytes = new Uint8Array(await (await fetch(src)).arrayBuffer());
    const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a].every((b, i) => bytes[i] === b);
    const image = await createImageBitmap(new Blob([bytes]));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
    const at = (x, y) => data.slice((y * width + x) * 4, (y * width + x) * 4 + 4);
    const cornersOpaque = [[0, 0], [width - 1, 0], [0, height - 1], [width - 1, height - 1]]
      .every(([x, y]) => at(x, y)[3] === 255);
    let outsideSafeZone = 0;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) <= 0.4 * width) continue;
        const [r, g, b, a] = at(x, y);
        if (Math.abs(r - 0x1a) + Math.abs(g - 0x12) + Math.abs(b - 0x0c) > 6 || a !== 255) ++outsideSafeZone;
      }
    return { png, width: image.width, height: image.height, cornersOpaque, outsideSafeZone };
  })();
}

async function iconsAreValid(game, manifest) {
  const purposes = new Set(manifest.icons.map((icon) => icon.purpose));
  const sizes = new Set(manifest.icons.map((icon) => icon.sizes));
  check(purposes.has("any") && purposes.has("maskable") && sizes.has("192x192") && sizes.has("512x512"),
        `the manifest lists icons at 192 and 512 px, plain and maskable (${[...sizes].join(", ")}; ${[...purposes].join(", ")})`);
  for (const icon of manifest.icons) {
    const seen = await game.page.evaluate(iconInPage, icon.src);
    check(seen.png && `${seen.width}x${seen.height}` === icon.sizes,
          `${icon.src} loads as a PNG of its stated ${icon.sizes} (${seen.width}x${seen.height})`);
    if (icon.purpose === "maskable")
      check(seen.cornersOpaque && seen.outsideSafeZone === 0,
            `${icon.src} fills its corners and keeps its picture inside the safe zone (${seen.outsideSafeZone} pixels outside)`);
  }
  const links = await game.page.$$eval("link[rel~=icon], link[rel=apple-touch-icon]", (ls) => ls.map((l) => l.href));
  check(links.length >= 2 && links.every((href) => href.endsWith(".png")),
        `the page's icon and apple-touch-icon are the game's PNGs (${links.length})`);
}

// ---- the worker and its cache ---------------------------------------------------------------
function cacheInPage() {
  return (async () => {
    const names = await caches.keys();
    const kept = {};
    for (const name of names) {
      const cache = await caches.open(name);
      kept[name] = {};
      for (const request of await cache.keys())
        kept[name][new URL(request.url).pathname.slice(1)] = (await (await cache.match(request)).arrayBuffer()).byteLength;
    }
    return kept;
  })();
}

async function cacheHoldsTheBuild(game, folder) {
  const stamp = await workerStamp(folder);
  const kept = await game.page.evaluate(cacheInPage);
  const files = await buildFiles(folder);
  const cached = kept[`tolvaren-${stamp}`] ?? {};
  const sizes = Object.fromEntries(await Promise.all(files.map(async (f) => [f, (await readFile(join(folder, f))).length])));
  check(Object.keys(kept).length === 1 && JSON.stringify(Object.keys(cached).sort()) === JSON.stringify(files),
        `the one cache is the build's (stamp ${stamp}) and holds its ${files.length} files (${Object.keys(kept).join(", ")}: ${Object.keys(cached).join(" ")})`);
  check(files.every((f) => cached[f] === sizes[f]), "every cached file is the whole of the build's file");
  return Object.values(cached).reduce((sum, bytes) => sum + bytes, 0);
}

async function workerControlsAfterReload(game) {
  // Bounded in real time: a page that never gets its worker keeps writing state lines.
  const state = await game.page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(({ active }) => new Promise((done) => {
      const activated = () => { if (active.state === "activated") done(active.state); };
      active.addEventListener("statechange", activated);
      activated();
    })),
    new Promise((done) => setTimeout(() => done("no worker within 30 s"), 30_000))]));
  check(state === "activated", `the offline worker installs and activates (${state})`);
  const from = game.lines.length;
  await game.page.reload({ waitUntil: "load" });
  await game.line(/^page: game started/, from);
  const controller = await game.page.evaluate(() => navigator.serviceWorker.controller?.scriptURL ?? "none");
  check(controller.endsWith("/sw.js"), `after a reload the worker controls the page (${controller})`);
}

// ---- the network cut --------------------------------------------------------------------------
/// Cuts the network of the page and of its worker: the worker's own fetches go out through its
/// target, which the page's emulation does not reach. The cut lasts while the returned session to
/// the worker stays open; `reconnect` gives the network back.
async function cutNetwork(context, game) {
  await game.page.setOfflineMode(true);
  const worker = await context.waitForTarget((t) => t.type() === "service_worker");
  const session = await worker.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions",
                     { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return { reconnect: async () => { await session.detach(); await game.page.setOfflineMode(false); } };
}

/// Whether a fetch of a build file the worker never keeps reaches the server.
function uncachedFetchInPage() {
  return fetch(`sw.js?now=${Date.now()}`, { cache: "no-store" }).then((r) => `status ${r.status}`, (e) => `failed: ${e.message}`);
}

async function playsOffline(context, game, base) {
  const online = await game.page.evaluate(uncachedFetchInPage);
  const cut = await cutNetwork(context, game);
  const offline = await game.page.evaluate(uncachedFetchInPage);
  check(online === "status 200" && offline.startsWith("failed"),
        `the network is cut for the page and its worker (a file the worker does not keep: ${online}, then ${offline})`);

  const from = game.lines.length;
  const started = Date.now();
  const menuPage = await game.page.reload({ waitUntil: "load" });
  check(menuPage?.ok() && menuPage.fromServiceWorker(),
        `offline, the worker serves the page with its query (${menuPage?.status()} ${menuPage?.url()})`);
  await game.line(/^state: frame \d+ scene "MainMenu"/, from);
  const menuSeconds = (Date.now() - started) / 1000;
  const menu = await game.frames(30);
  check(menu.scene === "MainMenu",
        `offline, a reload plays the menu (scene "${menu.scene}" at frame ${menu.frame}, ${menuSeconds.toFixed(2)} s)`);

  const levelFrom = game.lines.length;
  const levelPage = await game.page.goto(`${base}/index.html?scene=Level%201&state=5&fixedstep=1`, { waitUntil: "load" });
  await game.line(/^state: frame \d+ scene "Level 1"/, levelFrom);
  const level = await game.until("Level 1 offline, the animal released", (s) => s.scene === "Level 1" && s.health > 0);
  await game.shot("offline-level1");
  check(levelPage.fromServiceWorker() && level.scene === "Level 1",
        `offline, a link with a query plays Level 1 from the cached page (frame ${level.frame}, health ${level.health})`);

  // The installed game opens the manifest's start address.
  const startFrom = game.lines.length;
  const startPage = await game.page.goto(`${base}/`, { waitUntil: "load" });
  await game.line(/^page: game started/, startFrom);
  check(startPage?.fromServiceWorker(), "offline, the installed game's start address plays the cached page");
  await cut.reconnect();
  return menuSeconds;
}

// ---- a new build -------------------------------------------------------------------------------
async function newBuildReplacesTheCache(game, folder) {
  const old = await workerStamp(folder);
  const next = [...old].reverse().join("");
  const worker = await readFile(join(folder, "sw.js"), "utf8");
  await writeFile(join(folder, "sw.js"), worker.replace(`const STAMP = "${old}"`, `const STAMP = "${next}"`));
  // The rebuilt worker alone: its precompressed twins would still be the old one's.
  for (const twin of ["sw.js.br", "sw.js.gz"]) await rm(join(folder, twin), { force: true });
  const names = await game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const old = registration.active;
    await registration.update();
    const worker = registration.installing ?? registration.waiting ?? registration.active;
    if (worker === old) return ["no new worker"];
    // The old cache goes once the new worker has finished activating.
    await new Promise((done) => {
      const activated = () => { if (worker.state === "activated") done(); };
      worker.addEventListener("statechange", activated);
      activated();
    });
    return caches.keys();
  });
  check(JSON.stringify(names) === JSON.stringify([`tolvaren-${next}`]),
        `a new build's worker takes over and drops the old build's cache (${old} -> ${names.join(", ")})`);
}

/// Installs the game from a page, then plays it with the network cut; returns the figures.
export async function installableAndOffline(browser) {
  const folder = await mkdtemp(join(tmpdir(), "tolvaren-installable-"));
  await cp(site, folder, { recursive: true });
  const listening = await serve(folder);
  const base = listening.url;
  const context = await browser.createBrowserContext();
  try {
    const { game } = await openGame(context, base, "state=5&fixedstep=1");
    await game.until("the menu", (s) => s.scene === "MainMenu");
    const manifest = await manifestIsValid(game);
    await iconsAreValid(game, manifest);
    await workerControlsAfterReload(game);
    const keptBytes = await cacheHoldsTheBuild(game, folder);
    const menuSeconds = await playsOffline(context, game, base);
    await newBuildReplacesTheCache(game, folder);
    return { "kept for offline (bytes)": keptBytes, "offline menu after (s)": menuSeconds.toFixed(2) };
  } finally {
    await context.close();
    listening.close();
    await rm(folder, { recursive: true, force: true });
  }
}
