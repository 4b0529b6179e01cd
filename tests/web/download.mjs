// A phone's first visit: what it fetches from our server before the menu shows, and how long
// the menu takes on a slow link. Both pages start with no cache, as a phone that never came.
import { availableParallelism } from "node:os";

import { Game, check, server } from "./page.mjs";

// What a first visit may fetch, encoded as sent, up to the menu.
const COLD_VISIT_BUDGET_BYTES = 3_000_000;
// A slow phone link: 10 Mbit/s down, 60 ms each way and back.
const SLOW_LINK = { offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };
// On it the menu shows within 3 s of the navigation. The files take most of that; the game's start
// after them takes what the machine's CPU takes (a fifth of a second here), so a machine of fewer
// than four cores, sharing them with the browser's own processes, is held to the files' arrival
// alone and its menu figure printed.
const SLOW_LINK_SECONDS = 3;
const MENU_HELD_TO_THE_LINK = availableParallelism() >= 4;

/// A fresh page in a fresh browser context (no cache, no service worker of an earlier step),
/// its traffic watched from the start; `link` slows it.
async function coldPage(browser, link) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const network = await page.createCDPSession();
  await network.send("Network.enable");
  await network.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (link) await network.send("Network.emulateNetworkConditions", link);
  const traffic = { bytes: 0, responses: 0, lastArrival: 0 };
  network.on("Network.loadingFinished", (event) => {
    traffic.bytes += event.encodedDataLength;
    traffic.responses += 1;
    traffic.lastArrival = Date.now();
  });
  return { context, page, traffic };
}

/// Loads the page and waits for the menu's first state line, written after its first frame;
/// resolves with the moment of the navigation.
async function untilTheMenu(page) {
  const game = new Game(page, 844, 390);
  const navigated = Date.now();
  await page.goto(`${server.baseUrl}/index.html?state=1`, { waitUntil: "load" });
  await game.until("the menu", (s) => s.scene === "MainMenu");
  return navigated;
}

/// The encoded bytes of every response of a cold visit up to the menu.
export async function coldVisitBytes(browser) {
  const { context, page, traffic } = await coldPage(browser, null);
  await untilTheMenu(page);
  check(traffic.bytes <= COLD_VISIT_BUDGET_BYTES,
        `a cold visit fetches ${traffic.bytes} bytes in ${traffic.responses} responses up to the menu, ` +
        `within ${COLD_VISIT_BUDGET_BYTES}`);
  await context.close();
  return traffic.bytes;
}

/// On the slow link: the seconds from the navigation to the last file's arrival and to the menu.
export async function menuOnASlowLink(browser) {
  const { context, page, traffic } = await coldPage(browser, SLOW_LINK);
  const navigated = await untilTheMenu(page);
  const menu = (Date.now() - navigated) / 1000;
  const files = (traffic.lastArrival - navigated) / 1000;
  check((MENU_HELD_TO_THE_LINK ? menu : files) <= SLOW_LINK_SECONDS,
        `on a 10 Mbit/s, 60 ms link the files have arrived ${files.toFixed(2)} s after the navigation, ` +
        `the menu shows after ${menu.toFixed(2)} s ` +
        `(${MENU_HELD_TO_THE_LINK ? "the menu" : "the files"} within ${SLOW_LINK_SECONDS})`);
  await context.close();
  return { files, menu };
}
