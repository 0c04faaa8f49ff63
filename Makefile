# Thin wrapper over the CMake presets.
.PHONY: build run test sanitize bench clean

build:
	cmake --preset default
	cmake --build --preset default

run: build
	tools/tizo-launch.sh $(DATA)

test: build
	ctest --preset default

sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: build
	bash bench/run_bench.sh

clean:
	rm -rf build build-sanitize
