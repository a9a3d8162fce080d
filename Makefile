# Two entry points, both doing the whole set-up on a fresh Debian 12 machine:
#   make run   installs what building and playing need, builds the game alone
#              (build/play, no tests) and starts it
#   make test  installs that and what the tests add, builds the sanitizer tree and
#              runs every test, then the seeded drive's frame hashes across both
#              builds, and the fuzz targets over their seeds and 2000 new inputs each
# `make bench` builds the release tree and runs the benchmarks.
# `make fuzz` (FUZZ_SECONDS each, default 60) runs the fuzz targets in fuzz/ longer.

# What building and running the game needs; what the tests, benchmarks, fuzz
# targets (clang and libFuzzer), linters and CI add.
PACKAGES := $(shell cat tools/debian-packages.txt)
TEST_PACKAGES := $(shell cat tools/debian-packages-test.txt)
JOBS ?= $(shell nproc)

.PHONY: run install test determinism bench fuzz fuzz-check build-fuzz sounds sprites textures level-scene format format-check deps test-deps build-play build-release build-asan clean

deps:
	@tools/install-deps.sh $(PACKAGES)

test-deps:
	@tools/install-deps.sh $(PACKAGES) $(TEST_PACKAGES)

build-play: deps
	cmake --preset play
	cmake --build --preset play -j $(JOBS)

build-release: test-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-asan: test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# With no display and no options, the game plays itself (autoplay) offscreen
# and keeps a picture of each screen it reaches in the data folder.
run: build-play
	@if [ -z "$(ARGS)" ] && [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		echo "No display: the game plays itself (roadcrew --autoplay)."; \
		./build/play/app/roadcrew --autoplay; \
	else \
		./build/play/app/roadcrew $(ARGS); \
	fi

# Installs the game under PREFIX (default /usr/local): bin/roadcrew, share/roadcrew
# (its assets), the launcher entry, the icons and the AppStream metainfo.
PREFIX ?= /usr/local
install: build-play
	cmake --install build/play --prefix $(PREFIX)

test: build-asan
	ctest --preset asan -j $(JOBS)
	$(MAKE) determinism
	$(MAKE) fuzz-check

# The seeded drive hashed frame by frame, DETERMINISM_RUNS times (default 2) with
# each of the release and sanitizer builds: every run must play alike.
DETERMINISM_RUNS ?= 2
determinism: build-asan
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target roadcrew
	tools/determinism.sh $(DETERMINISM_RUNS) build/release/app/roadcrew build/asan/app/roadcrew

bench: build-release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Regenerates the synthesised sounds in assets/audio/.
sounds: build-release
	./build/release/tools/make_sounds assets/audio

# Redraws the UI sprites in assets/sprites/ (and the street plates, the belt and
# the finish flag in assets/textures/).
sprites: build-release
	./build/release/tools/make_sprites assets/sprites packaging/icons assets/textures

# Redraws the town's surface textures in assets/textures/.
textures: build-release
	./build/release/tools/make_textures assets/textures

# Rewrites the scenes, the vehicle prefabs and the level's clips from their description.
level-scene:
	python3 tools/make_level_scene.py assets
	python3 tools/make_front_end_scenes.py assets

# The sources follow .clang-format: `make format` applies it, `make format-check`
# (run by CI) fails on any difference. Files in the tree, tracked or new, are checked.
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

format: test-deps
	@clang-format -i $(SOURCES)

format-check: test-deps
	@clang-format --dry-run -Werror $(SOURCES) && echo "formatting: $(words $(SOURCES)) files as .clang-format has them"

# The fuzz targets, built with clang and libFuzzer. Each runs over a copy of its
# corpus in build/fuzz, so what it learns stays out of the tree; a crash, leak or
# sanitizer report (undefined behaviour too: FUZZ_ENV) stops it and leaves the
# input in build/fuzz/findings.
FUZZ_TARGETS := scene_reader_fuzz preferences_fuzz script_fuzz keymap_fuzz window_state_fuzz \
                wav_header_fuzz png_header_fuzz
FUZZ_SECONDS ?= 60
FUZZ_ENV := UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

build-fuzz: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

define fuzz_corpus
rm -rf build/fuzz/corpus/$(1) && mkdir -p build/fuzz/corpus/$(1) build/fuzz/findings/$(1) && \
cp fuzz/corpus/$(1)/* build/fuzz/corpus/$(1)/
endef

fuzz: build-fuzz
	@set -e; for t in $(FUZZ_TARGETS); do \
	  echo "== $$t, $(FUZZ_SECONDS) s"; \
	  $(call fuzz_corpus,$$t); \
	  $(FUZZ_ENV) build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t/ build/fuzz/corpus/$$t; \
	done

# The corpus, then 2000 new inputs each; fails on any finding.
fuzz-check: build-fuzz
	@set -e; for t in $(FUZZ_TARGETS); do \
	  echo "== $$t"; \
	  $(call fuzz_corpus,$$t); \
	  $(FUZZ_ENV) build/fuzz/fuzz/$$t -runs=2000 -seed=1 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t/ build/fuzz/corpus/$$t; \
	done

clean:
	rm -rf build
