// Scene builders are registered here and in the files beside it.
