// Runs before the game's main(): the data folder (/data) lives in the browser's IndexedDB,
// read in full before the game starts so the first frame already knows the player's
// progress; the engine writes it back after every save (FS.syncfs from the preference
// store). (Sound waits for the first touch, click or key, as browsers ask: SDL's audio
// resumes itself then.)
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("load-data-folder");
  FS.syncfs(true, function (err) {
    if (err) console.warn("mahjong: the browser's storage could not be read: " + err);
    removeRunDependency("load-data-folder");
  });
});
