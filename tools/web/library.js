// Runtime helpers that SDL's browser backend calls without declaring them; naming them
// as dependencies of one always-included function makes the linker keep them.
mergeInto(LibraryManager.library, {
  mahjong_web_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  mahjong_web_runtime: function () {},
});
