#pragma once
// Makes every gameplay script kind known to the reflection registry, so level data can name
// them. Called once by the executable and by tests that load real content.
void registerGameScripts();
