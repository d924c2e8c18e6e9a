# The two commands of the README, and a few for developers.
JOBS ?= $(shell nproc)
BUILD_ROOT ?= build

.PHONY: run test bench pace deps configure-release build-dev build-release assets goldens clean

deps:
	@tools/install-deps

configure-release: deps
	cmake --preset release -B $(BUILD_ROOT)/release

# Everything of the release tree, tests included.
build-release: configure-release
	cmake --build $(BUILD_ROOT)/release -j$(JOBS)

build-dev: deps
	cmake --preset dev -B $(BUILD_ROOT)/dev
	cmake --build $(BUILD_ROOT)/dev -j$(JOBS)

# Only the game and its data tree: the tests are built by `make test`.
run: configure-release
	cmake --build $(BUILD_ROOT)/release -j$(JOBS) --target wendmoor
	$(BUILD_ROOT)/release/wendmoor $(ARGS)

test: build-dev
	cd $(BUILD_ROOT)/dev && ctest -j$(JOBS) --output-on-failure

bench: deps
	cmake --preset bench -B $(BUILD_ROOT)/bench
	cmake --build $(BUILD_ROOT)/bench -j$(JOBS)
	cd $(BUILD_ROOT)/bench && ctest -L benchmark --output-on-failure -V

pace: configure-release
	cmake --build $(BUILD_ROOT)/release -j$(JOBS) --target wendmoor-sim
	$(BUILD_ROOT)/release/wendmoor-sim --report --check --jobs $(JOBS) --data-root . $(ARGS)

assets: configure-release
	cmake --build $(BUILD_ROOT)/release -j$(JOBS) --target assetgen
	$(BUILD_ROOT)/release/tools/assetgen/assetgen all --out .

goldens: build-dev
	cd $(BUILD_ROOT)/dev && WM_UPDATE_GOLDENS=1 ctest -j$(JOBS) -L golden --output-on-failure

clean:
	rm -rf $(BUILD_ROOT)
