# Two entry points, both doing the whole set-up on a fresh Debian 12 machine:
#   make run   installs what is missing, builds the release tree and starts the game
#   make test  installs what is missing, builds the sanitizer tree and runs every test
# `make bench` builds the release tree and runs the benchmarks.

PACKAGES := $(shell cat tools/debian-packages.txt)
JOBS ?= $(shell nproc)

.PHONY: run test bench sounds sprites level-scene format format-check deps build-release build-asan clean

deps:
	@tools/install-deps.sh $(PACKAGES)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build-release
	./build/release/app/roadcrew $(ARGS)

test: build-asan
	ctest --preset asan -j $(JOBS)

bench: build-release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Regenerates the synthesised sounds in assets/audio/.
sounds: build-release
	./build/release/tools/make_sounds assets/audio

# Redraws the UI sprites in assets/sprites/.
sprites: build-release
	./build/release/tools/make_sprites assets/sprites

# Rewrites the scenes, the vehicle prefabs and the level's clips from their description.
level-scene:
	python3 tools/make_level_scene.py assets
	python3 tools/make_front_end_scenes.py assets

# The sources follow .clang-format: `make format` applies it, `make format-check`
# (run by CI) fails on any difference. Files in the tree, tracked or new, are checked.
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

format: deps
	@clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run -Werror $(SOURCES) && echo "formatting: $(words $(SOURCES)) files as .clang-format has them"

clean:
	rm -rf build
